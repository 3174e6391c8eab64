// The game data store: reads, writes, the save file and its round trip.
#include <gtest/gtest.h>

#include <climits>
#include <nlohmann/json.hpp>

#include "SaveDataFixture.h"
#include "engine/core/Log.h"
#include "game/savedata/StorageKeys.h"

namespace dirtline::testing {
namespace {

using GameDataTest = SaveDataFixture;

TEST_F(GameDataTest, RoundTripKeepsKeysCharacterForCharacter) {
    MarkTransferred();
    GameData& data = GameData::Main();
    data.SetInt("Tutorial 3", 1);
    // Spaces at either end are part of the key, so nothing on the way to the file and back may
    // trim them.
    data.SetInt("  leading and trailing  ", 7);
    data.SetInt("Levelstarter_1_highScore", -42);
    // The two ends of the int range must survive, as a reader that narrows or rejects one step too
    // early would lose them.
    data.SetInt("min", INT_MIN);
    data.SetInt("max", INT_MAX);
    // The key holds a two-byte UTF-8 character, and a quote and a backslash that JSON has to
    // escape on writing and restore on reading.
    data.SetInt("caf\xC3\xA9 \"quoted\" \\ slash", 3);
    // This is a copy, not a reference: the store it is taken from is emptied before the load, and
    // the comparison needs the values as they were.
    const auto written = data.IntValues;

    bool reported = false;
    GameData::Save([&](bool ok) { reported = ok; });
    EXPECT_TRUE(reported);

    // Main returns a reference to the shared store, so assigning an empty GameData clears it for
    // every user. What is compared afterwards can only have come from the file.
    GameData::Main() = GameData{};
    ASSERT_TRUE(GameData::TryLoadLocalData());
    EXPECT_EQ(GameData::Main().IntValues, written);
}

TEST_F(GameDataTest, FileIsIndentedJsonWithTheSingleMemberIntValues) {
    MarkTransferred();
    GameData::Main().SetInt("bikeModel", 2);
    GameData::Main().SetInt("Tutorial 1", 1);
    GameData::Save();
    const std::string text = ReadSaveFile();
    // A line break followed by two spaces appears only if the text is indented; compact output
    // would have neither.
    EXPECT_NE(text.find("\n  "), std::string::npos) << text;
    auto doc = nlohmann::json::parse(text);
    ASSERT_TRUE(doc.is_object());
    EXPECT_EQ(doc.size(), 1u);
    EXPECT_EQ(doc.at("IntValues"), nlohmann::json({{"bikeModel", 2}, {"Tutorial 1", 1}}));
}

TEST_F(GameDataTest, ReaderIgnoresLayout) {
    MarkTransferred();
    // The same two values come as compact text, then with a UTF-8 byte order mark, mixed line
    // ends, tabs and swapped keys, then with uneven indentation. All must read alike.
    for (const char* text : {
             "{\"IntValues\":{\"Tutorial 1\":1,\"bikeModel\":-3}}",
             "\xEF\xBB\xBF{ \"IntValues\" :\r\n\t{ \"bikeModel\" : -3 ,\n\n \"Tutorial 1\":1 } }\n\n",
             "{\n        \"IntValues\": {\n                \"Tutorial 1\": 1,\n  \"bikeModel\": -3\n}}",
         }) {
        WriteSaveFile(text);
        // Without this reset, values left by the previous text would satisfy the comparison even
        // if this one were not read.
        GameData::Main() = GameData{};
        ASSERT_TRUE(GameData::TryLoadLocalData()) << text;
        EXPECT_EQ(GameData::Main().IntValues, (std::map<std::string, int>{{"Tutorial 1", 1}, {"bikeModel", -3}})) << text;
    }
}

TEST_F(GameDataTest, ReadingAMissingKeyAddsItWithTheDefault) {
    MarkTransferred();
    // GetInt also writes: a missing key is stored with the default passed in. Reading a key
    // therefore changes what the next save contains, as the document parsed below shows.
    EXPECT_EQ(GameData::Main().GetInt("bikeModel", 0), 0);
    EXPECT_EQ(GameData::Main().GetInt("riderModel", 4), 4);
    // The previous call stored 4, so the key is no longer missing and the 9 is ignored.
    EXPECT_EQ(GameData::Main().GetInt("riderModel", 9), 4) << "the first default stays";
    GameData::Save();
    auto doc = nlohmann::json::parse(ReadSaveFile());
    EXPECT_EQ(doc["IntValues"]["bikeModel"], 0);
    EXPECT_EQ(doc["IntValues"]["riderModel"], 4);
}

TEST_F(GameDataTest, WritesAreMirroredIntoThePreferenceStore) {
    MarkTransferred();
    GameData::Main().SetInt("numOfSpins", 12);
    // The fallback of -1 differs from the written 12, so the check fails if SetInt did not reach
    // the preferences.
    EXPECT_EQ(prefs->GetInt("numOfSpins", -1), 12);
    EXPECT_FALSE(engine::FileIO::Exists(SavePath())) << "nothing reaches the file before a save";
}

TEST_F(GameDataTest, InterruptedSaveLeavesThePreviousFileReadable) {
    MarkTransferred();
    GameData::Main().SetInt("Tutorial 1", 1);
    GameData::Save();
    const std::string before = ReadSaveFile();

    // A crash after the new bytes were half written and before the rename.
    ASSERT_TRUE(engine::FileIO::WriteTemporary(SavePath(), "{\"IntValues\": {\"Tutori"));
    // The load must take the complete file at the save path and pay no heed to the half-written
    // temporary one beside it.
    GameData::Main() = GameData{};
    ASSERT_TRUE(GameData::TryLoadLocalData());
    EXPECT_EQ(GameData::Main().GetInt("Tutorial 1", 0), 1);

    // A write that fails outright (here the temporary file cannot be made, as on a full disk).
    std::filesystem::create_directory(engine::FileIO::NextTemporaryPath(SavePath()));
    // The store changes before the failing save, so the old file and the store now differ. The
    // file must keep its old bytes and the store its new value, so that a later save can still
    // write it.
    GameData::Main().SetInt("Tutorial 2", 1);
    engine::LogCapture log;
    int calls = 0;
    // It starts as the opposite of the expected answer, so a callback that never ran would be
    // noticed.
    bool result = true;
    GameData::Save([&](bool ok) {
        ++calls;
        result = ok;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, SavePath()));
    EXPECT_EQ(ReadSaveFile(), before);
    EXPECT_EQ(GameData::Main().GetInt("Tutorial 2", 0), 1) << "the store keeps its values";
}

TEST_F(GameDataTest, SerializationProblemIsReportedAndTouchesNothing) {
    MarkTransferred();
    GameData::Main().SetInt("Tutorial 1", 1);
    GameData::Save();
    const std::string before = ReadSaveFile();
    GameData::Main().SetInt("bad \xFF key", 1);  // not UTF-8: JSON cannot hold it
    engine::LogCapture log;
    std::string bytes;
    bool reported = true;
    // The failure shows in three ways: the return value, the callback and the output string, which
    // stays empty so that no partial document can be passed on.
    EXPECT_FALSE(GameData::TrySaveLocalData([&](bool ok) { reported = ok; }, bytes));
    EXPECT_FALSE(reported);
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Serialization error (GameData): "));
    EXPECT_EQ(ReadSaveFile(), before);
}

// Bad files: each leaves the store as it was. Empty and "null" documents hold no store and are
// left alone; everything else is a failure and the file is moved aside with its bytes intact.
TEST_F(GameDataTest, BadFilesLeaveTheStoreAndKeepTheFile) {
    struct Case {
        const char* what;
        std::string text;
        bool readable;  // TryLoadLocalData reports success
    };
    // The last four cases follow JSON's grammar and are refused for their range, depth or size
    // instead. The pad in the last one is 2 << 20, or 2097152, spaces.
    const Case cases[] = {
        {"empty", "", true},
        {"blank", " \n\t ", true},
        {"null", "null", true},
        {"truncated", "{\"IntValues\": {\"Tutorial 1\": 1,", false},
        {"not JSON", "Tutorial 1 = 1", false},
        {"an array", "[1, 2]", false},
        {"a number", "42", false},
        {"no IntValues", "{\"Values\": {\"Tutorial 1\": 1}}", false},
        {"IntValues not an object", "{\"IntValues\": [1]}", false},
        {"IntValues null", "{\"IntValues\": null}", false},
        {"bad UTF-8", "{\"IntValues\": {\"\xFF\": 1}}", false},
        {"past double range", "{\"IntValues\": {\"TotalProgress\": 1e999}}", false},
        {"a 400-digit integer", "{\"IntValues\": {\"TotalProgress\": " + std::string(400, '7') + "}}", false},
        {"nested 100000 deep", "{\"IntValues\": {\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}}",
         false},
        {"larger than a save can be", "{\"IntValues\": {\"a\": 1}, \"pad\": \"" + std::string(2 << 20, ' ') + "\"}",
         false},
    };
    MarkTransferred();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Everything whose name begins with the save's name is removed, including files moved
        // aside. Otherwise an earlier round's file would still hold the name ending in 1 that is
        // checked below.
        for (auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename().string().rfind("Save.sav", 0) == 0) std::filesystem::remove(entry.path());
        GameData::Main() = GameData{};
        // This value is in none of the files, so finding it alone afterwards shows that the load
        // neither cleared the store nor added to it.
        GameData::Main().SetInt("kept", 5);
        WriteSaveFile(c.text);
        engine::LogCapture log;
        EXPECT_EQ(GameData::TryLoadLocalData(), c.readable);
        EXPECT_EQ(GameData::Main().IntValues, (std::map<std::string, int>{{"kept", 5}}));
        // Success here means only that there was no failure: the store gains nothing, the file
        // keeps its bytes and no error is logged.
        if (c.readable) {
            EXPECT_EQ(ReadSaveFile(), c.text);
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        } else {
            // The bad file must leave the save path as well as appear under the new name, so that
            // a later save has nothing there to overwrite.
            EXPECT_FALSE(engine::FileIO::Exists(SavePath()));
            auto aside = engine::FileIO::ReadWholeFile(SavePath() + ".unreadable-1");
            ASSERT_TRUE(aside.has_value()) << "the bad file is kept";
            EXPECT_EQ(*aside, c.text);
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, SavePath()));
        }
    }
}

// One bad value costs only that value: the rest of the progress is read, and each value left
// out is named in the log.
TEST_F(GameDataTest, ValuesThatAreNotIntegersAreLeftOutAndTheRestKept) {
    MarkTransferred();
    // The numbers sit just outside the limits: 2147483648 is one above the largest 32-bit int,
    // -2147483649 one below the smallest, and 18446744073709551616 is 2 to the power 64, too large
    // even for an unsigned 64-bit integer. The 2.0 is left out although it is whole, because it is
    // written as a fraction.
    WriteSaveFile(R"({"IntValues": {"TotalProgress": 3, "numRunsCompleted": 77, "fraction": 2.0, "text": "1",
                     "nothing": null, "flag": true, "list": [1], "above": 2147483648, "below": -2147483649,
                     "far above": 18446744073709551616, "Tutorial 1": 1}})");
    engine::LogCapture log;
    ASSERT_TRUE(GameData::TryLoadLocalData());
    EXPECT_EQ(GameData::Main().IntValues,
              (std::map<std::string, int>{{"TotalProgress", 3}, {"numRunsCompleted", 77}, {"Tutorial 1", 1}}));
    // The quotes and brackets are part of the text searched for, so the warning for "far above"
    // cannot pass as the one for "above".
    for (const char* key : {"fraction", "text", "nothing", "flag", "list", "above", "below", "far above"})
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, std::string("[\"") + key + "\"]")) << key;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "32-bit"));
    // Dropped values are warnings only; an error in the log goes with a file that could not be
    // used at all.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_TRUE(engine::FileIO::Exists(SavePath())) << "the file stays where it is";
}

TEST_F(GameDataTest, KeyBuildersFormTheGamesKeys) {
    // These strings are the keys in players' save files. If a builder's output changed, values
    // saved under the old key would no longer be found.
    EXPECT_EQ(StorageKeys::LevelCompleted("starter_1"), "Levelstarter_1_levelCompleted");
    EXPECT_EQ(StorageKeys::TargetTrick("sparks_2", 3), "Levelsparks_2_targetTrick3");
    EXPECT_EQ(StorageKeys::TrickScore("sparks_2", 1), "Levelsparks_2_trickScore1");
    EXPECT_EQ(StorageKeys::LevelScore("the_cave_5", 2), "Levelthe_cave_5_levelScore2");
    EXPECT_EQ(StorageKeys::Difficulty("apex_4"), "Levelapex_4_difficulty");
    EXPECT_EQ(StorageKeys::HighScore("apex_4"), "Levelapex_4_highScore");
    EXPECT_EQ(StorageKeys::MediumChallengesUnlocked("dune_1"), "Leveldune_1_mediumChallengesUnlocked");
    EXPECT_EQ(StorageKeys::HardChallengesUnlocked("dune_1"), "Leveldune_1_hardChallengesUnlocked");
    EXPECT_EQ(StorageKeys::AllChallengeCompleted("dune_1"), "Leveldune_1_allChallengeCompleted");
    // This key has no "Level" in front, and the name passed here has its number first, unlike the
    // "starter_1" used above.
    EXPECT_EQ(StorageKeys::FinishedWithoutCrashing("1_starter"), "1_starter_finished_without_crashing");
    EXPECT_EQ(StorageKeys::DiffUnlocked(3), "diff3Unlocked");
    EXPECT_EQ(StorageKeys::UnlockWorld(5), "unlockWorld5");
    EXPECT_EQ(StorageKeys::Tutorial(2), "Tutorial 2");
}

}  // namespace
}  // namespace dirtline::testing

namespace dirtline::testing {
namespace {

// A data folder whose save is there but whose preferences are gone: the way into the game
// must read the save before anything is counted, and a store that skipped it cannot replace it.
struct LostPreferencesTest : SaveDataFixture {
    // The line break and indentation inside the raw string belong to the text. Later checks
    // compare the file with it byte for byte, so a file rewritten with the same values would still
    // be noticed.
    const std::string save = R"({"IntValues": {"TotalProgress": 3, "numRunsCompleted": 77,
                                 "Levelstarter_1_highScore": 50000, "Levelstarter_1_levelCompleted": 1}})";
    void SetUp() override {
        SaveDataFixture::SetUp();
        // MarkTransferred is deliberately not called here: the preferences look new while the save
        // file already holds progress.
        WriteSaveFile(save);
    }
    // The outcome depends on what the store holds. After reading the save, 77 runs become 78 and
    // the high score stays at 50000. On an empty store the defaults of 0 give 1 run and a high
    // score of 632.
    static void FinishARun() {
        GameData& data = GameData::Main();
        data.SetInt("numRunsCompleted", data.GetInt("numRunsCompleted", 0) + 1);
        if (data.GetInt("Levelstarter_1_highScore", 0) < 632) data.SetInt("Levelstarter_1_highScore", 632);
    }
};

TEST_F(LostPreferencesTest, PreparingReadsTheSaveBeforeTheRunCounts) {
    // Prepare has to come before the run is counted, or the run would be added to an empty store.
    GameData::Prepare();
    FinishARun();
    bool saved = false;
    GameData::Save([&](bool ok) { saved = ok; });
    EXPECT_TRUE(saved);
    GameData::Main() = GameData{};
    ASSERT_TRUE(GameData::TryLoadLocalData());
    EXPECT_EQ(GameData::Main().IntValues.at("numRunsCompleted"), 78);
    EXPECT_EQ(GameData::Main().IntValues.at("Levelstarter_1_highScore"), 50000);
    EXPECT_EQ(GameData::Main().IntValues.at("TotalProgress"), 3);
}

TEST_F(LostPreferencesTest, AStoreThatNeverReadTheSaveCannotReplaceIt) {
    // With no load first, the store holds just 1 run and a score of 632. Saving that would wipe
    // out the 77 runs and the 50000 on disk, so Save must refuse and report false.
    FinishARun();
    engine::LogCapture log;
    bool reported = true;
    GameData::Save([&](bool ok) { reported = ok; });
    EXPECT_FALSE(reported);
    EXPECT_EQ(ReadSaveFile(), save);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, SavePath()));
}

TEST_F(LostPreferencesTest, ReadsBeforeTheTransferSeeTheSaveFirstThenTheOlderValues) {
    prefs->SetInt("numRunsCompleted", 1);  // in the transfer list, but the save has its own
    prefs->SetInt("riderModel", 2);        // in the list, absent from the save
    prefs->SetInt("Levelsparks_2_highScore", 900);  // not in the list
    ASSERT_TRUE(GameData::TryLoadLocalData());
    // The save's 77 wins over the preference's 1; a preference fills in only where the save has no
    // value.
    EXPECT_EQ(GameData::Main().GetInt("numRunsCompleted", 0), 77);
    EXPECT_EQ(GameData::Main().GetInt("riderModel", 0), 2);
    // The 900 in the preferences is not picked up, so the read falls back to its default of 0.
    EXPECT_EQ(GameData::Main().GetInt("Levelsparks_2_highScore", 0), 0);
}

TEST_F(LostPreferencesTest, ASaveThatWouldLowerTheChallengesOnDiskKeepsTheOldFile) {
    MarkTransferred();
    ASSERT_TRUE(GameData::TryLoadLocalData());
    // The recount yields 1 while the file holds 3, so this save would lower the total. It still
    // goes ahead, but the old file is first kept under another name.
    GameData::countCompletedChallenges = [] {
        GameData::Main().SetInt("TotalProgress", 1);
        return 1;
    };
    engine::LogCapture log;
    GameData::Save();
    EXPECT_EQ(engine::FileIO::ReadWholeFile(SavePath() + ".replaced-1").value_or(""), save);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, SavePath() + ".replaced-1"));
    // Saving again at the same count writes no further copy.
    GameData::Save();
    // The file on disk now holds 1, and a new total of 1 is not lower, so nothing needs keeping.
    // Without that comparison each save would leave another copy behind.
    EXPECT_FALSE(engine::FileIO::Exists(SavePath() + ".replaced-2"));
}

}  // namespace
}  // namespace dirtline::testing
