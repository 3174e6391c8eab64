// The one-time transfer of older versions' settings into the game data.
#include <gtest/gtest.h>

#include <set>

#include "SaveDataFixture.h"
#include "engine/core/Log.h"
#include "game/savedata/PlayerPrefsKeys.h"

namespace dirtline::testing {
namespace {

using TransferTest = SaveDataFixture;

TEST_F(TransferTest, TheListHoldsEveryOlderKeyOnce) {
    const auto& keys = PlayerPrefsKeys::PrefsData();
    EXPECT_EQ(keys.size(), 585u);
    // A set drops repeats, so equal sizes prove that no key is listed twice.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
    std::set<std::string> all(keys.begin(), keys.end());
    for (const char* key : {"diff2Unlocked", "hasPlayedBefore", "Levelstarter_1_levelCompleted",
                            "Levelthe_cave_5_targetTrick3", "Levelsparks_2_levelScore2", "Levelstarter_1_difficulty",
                            "Levelstarter_1_mediumChallengesUnlocked", "numOfSlams",
                            "1_starter_finished_without_crashing", "2_wedge_finished_without_crashing",
                            "5_the_cave_finished_without_crashing", "Tutorial 5"})
        EXPECT_TRUE(all.count(key)) << key;
    // These keys must stay off the list: the transfer copies listed keys only, as the next test
    // shows with Levelsparks_2_highScore.
    for (const char* key : {"TotalProgress", "Levelsparks_2_highScore", "Levelsparks_2_difficulty", "graphicsQuality"})
        EXPECT_FALSE(all.count(key)) << key;
}

TEST_F(TransferTest, RunsOnceCopiesListedKeysAndMarksItself) {
    prefs->SetInt("Tutorial 1", 1);
    prefs->SetInt("Levelsparks_2_highScore", 9000);  // not in the list
    prefs->SetInt("bikeModel", 3);
    // Before the transfer, reads come from the preference store.
    EXPECT_EQ(GameData::Main().GetInt("Tutorial 1", 0), 1);
    // The read above was answered by the store without copying the value into the game data.
    EXPECT_TRUE(GameData::Main().IntValues.empty());

    GameData::TransferPlayerPrefs();
    EXPECT_TRUE(prefs->HasKey("HasTransferredPlayerPrefs"));
    EXPECT_FALSE(prefs->dirty()) << "the mark is written to disk";
    ASSERT_TRUE(engine::FileIO::Exists(SavePath()));
    EXPECT_EQ(GameData::Main().GetInt("Tutorial 1", 0), 1);
    EXPECT_EQ(GameData::Main().GetInt("bikeModel", 0), 3);
    // The store still holds 9000, but the key was not copied and the store is no longer asked, so
    // the default comes back.
    EXPECT_EQ(GameData::Main().GetInt("Levelsparks_2_highScore", 0), 0);

    // From now on the preference store no longer answers reads, and a second call does nothing.
    prefs->SetInt("Tutorial 1", 0);
    // Tutorial 2 first appears after the transfer. Reading 0 for it below shows both that the
    // second call copied nothing and that reads don't fall back to the store.
    prefs->SetInt("Tutorial 2", 1);
    GameData::TransferPlayerPrefs();
    EXPECT_EQ(GameData::Main().GetInt("Tutorial 1", 0), 1);
    EXPECT_EQ(GameData::Main().GetInt("Tutorial 2", 0), 0);

    // With the values in memory wiped, whatever is found after the load must have come from the
    // save file.
    GameData::Main() = GameData{};
    ASSERT_TRUE(GameData::TryLoadLocalData());
    EXPECT_EQ(GameData::Main().IntValues.at("Tutorial 1"), 1);
    EXPECT_EQ(GameData::Main().IntValues.at("bikeModel"), 3);
}

// A data folder whose save is there but whose preference mark is gone (lost preferences, a
// folder copied from another machine) keeps its progress.
TEST_F(TransferTest, NeverReplacesValuesOfAnExistingSave) {
    WriteSaveFile(
        "{\"IntValues\": {\"Levelstarter_1_levelCompleted\": 1, \"Tutorial 1\": 1, \"numOfSpins\": 250}}");
    // Both zeros contradict the 1s in the file, and the file has to win. riderModel is only in the
    // preferences, so it is the one value to be added.
    prefs->SetInt("Tutorial 1", 0);
    prefs->SetInt("Levelstarter_1_levelCompleted", 0);
    prefs->SetInt("riderModel", 2);

    // Nothing has loaded the save at this point and the game data is blank, so the file's values
    // survive only if the transfer itself reads them from disk before writing.
    GameData::TransferPlayerPrefs();
    GameData::Main() = GameData{};
    ASSERT_TRUE(GameData::TryLoadLocalData());
    const auto& v = GameData::Main().IntValues;
    EXPECT_EQ(v.at("Levelstarter_1_levelCompleted"), 1);
    EXPECT_EQ(v.at("Tutorial 1"), 1);
    EXPECT_EQ(v.at("numOfSpins"), 250) << "keys outside the list survive too";
    EXPECT_EQ(v.at("riderModel"), 2) << "keys the file lacks are filled from the preferences";
}

TEST_F(TransferTest, AnUnreadableSaveIsKeptAsideAndTheTransferGoesOn) {
    // The text stops after a comma with both braces open, so it is not valid JSON although a whole
    // key and value can be seen in it.
    const std::string broken = "{\"IntValues\": {\"Levelstarter_1_levelCompleted\": 1,";
    WriteSaveFile(broken);
    prefs->SetInt("Tutorial 1", 1);
    engine::LogCapture log;
    GameData::TransferPlayerPrefs();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, SavePath()));
    EXPECT_EQ(engine::FileIO::ReadWholeFile(SavePath() + ".unreadable-1").value_or(""), broken);
    GameData::Main() = GameData{};
    ASSERT_TRUE(GameData::TryLoadLocalData());
    // Comparing the whole map shows that nothing was salvaged from the broken text:
    // Levelstarter_1_levelCompleted is absent, and only the preference value is there.
    EXPECT_EQ(GameData::Main().IntValues, (std::map<std::string, int>{{"Tutorial 1", 1}}));
}

TEST_F(TransferTest, AFailedWriteLeavesTheTransferForTheNextStart) {
    prefs->SetInt("Tutorial 1", 1);
    // A directory standing at the temporary path for the save keeps a file from being written
    // there, which makes the write fail without touching permissions.
    const std::string blocked = engine::FileIO::NextTemporaryPath(SavePath());
    std::filesystem::create_directory(blocked);
    GameData::TransferPlayerPrefs();
    // The mark may be set only after the save is on disk. Set earlier, it would stop the next
    // start from trying again, and reads would no longer reach the preferences.
    EXPECT_FALSE(prefs->HasKey("HasTransferredPlayerPrefs"));
    EXPECT_EQ(GameData::Main().GetInt("Tutorial 1", 0), 1) << "still read from the preferences";

    std::filesystem::remove(blocked);
    // Blank game data with the same store stands for the next start of the game.
    GameData::Main() = GameData{};
    GameData::TransferPlayerPrefs();
    EXPECT_TRUE(prefs->HasKey("HasTransferredPlayerPrefs"));
    EXPECT_EQ(GameData::Main().GetInt("Tutorial 1", 0), 1);
}

}  // namespace
}  // namespace dirtline::testing
