// The game manager: the catalogue order, the world lists, the unlock table, counting progress
// and the single-instance rule.
#include <gtest/gtest.h>

#include <utility>

#include "ProgressionFixture.h"

namespace dirtline::testing {
namespace {

using GameManagerTest = ProgressionFixture;

TEST_F(GameManagerTest, CatalogueOrderAndWorldLists) {
    std::vector<std::string> order;
    // The dictionary has to keep catalogue order. Sorted by id, dune_1 would come ahead of
    // starter_1 and the checks on positions below would fail.
    for (const auto& [id, record] : manager->challengeDictionary) order.push_back(id);
    ASSERT_EQ(order.size(), 50u);
    EXPECT_EQ(order.front(), "starter_1");
    EXPECT_EQ(order[3], "sparks_2");
    EXPECT_EQ(order[25], "the_wedge_2");
    EXPECT_EQ(order.back(), "the_cave_5");
    // The five world lists together hold the whole catalogue: 8 + 9 + 10 + 11 + 12 = 50.
    EXPECT_EQ(manager->difficulty1_Challenges.size(), 8u);
    EXPECT_EQ(manager->difficulty2_Challenges.size(), 9u);
    EXPECT_EQ(manager->difficulty3_Challenges.size(), 10u);
    EXPECT_EQ(manager->difficulty4_Challenges.size(), 11u);
    EXPECT_EQ(manager->difficulty5_Challenges.size(), 12u);
    EXPECT_EQ(manager->difficulty1_Challenges,
              (std::vector<std::string>{"starter_1", "training_wheels_1", "pump_bump_1", "dune_1", "tipped_1",
                                        "sunday_morning_1", "stepped_up_1", "satellite_1"}));
    EXPECT_EQ(manager->difficulty5_Challenges.back(), "the_cave_5");
    EXPECT_EQ(manager->difficulty4_Challenges[4], "the_condor_4") << "place 5 of world 4";
}

// Compares addresses, not contents, so the method must return a reference to the manager's own
// list and not a copy. Numbers other than 1 to 4 give the fifth list, including 0 and -1, so a
// caller gets a usable list for a number out of range.
TEST_F(GameManagerTest, LevelListForAnyDifficulty) {
    EXPECT_EQ(&manager->ReturnLevelListForDifficulty(1), &manager->difficulty1_Challenges);
    EXPECT_EQ(&manager->ReturnLevelListForDifficulty(4), &manager->difficulty4_Challenges);
    for (int other : {0, 5, 7, -1})
        EXPECT_EQ(&manager->ReturnLevelListForDifficulty(other), &manager->difficulty5_Challenges) << other;
    manager->difficultyToLoad = 3;
    EXPECT_EQ(&manager->ReturnCurrentLevelList(), &manager->difficulty3_Challenges);
}

TEST_F(GameManagerTest, UnlockTableAsTheGameAnnouncesIt) {
    // An assertion and not an expectation, because the loop below indexes eight entries and must
    // not run on a shorter table.
    ASSERT_EQ(manager->gameUnlocks.size(), 8u);
    // Thresholds rise from entry to entry, and granting relies on the lowest due unlock coming
    // first. The last one, 500, is every challenge there is: 50 levels with ten keys each.
    const std::pair<const char*, int> expected[] = {
        {"unlockWorld2", 30},  {"unlockWorld3", 50},      {"boostRacerUnlock", 80},        {"unlockWorld4", 160},
        {"unlockWorld5", 220}, {"oppoSpinUnlocked", 280}, {"advancedGrindsUnlocked", 400}, {"glitchModeUnlocked", 500}};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(manager->gameUnlocks[i].unlockName, expected[i].first);
        EXPECT_EQ(manager->gameUnlocks[i].challengesRequired, expected[i].second);
    }
    EXPECT_EQ(manager->gameUnlocks[1].notificationTitle, "AM LEVELS UNLOCKED!");
    EXPECT_EQ(manager->gameUnlocks[3].notificationDescription,
              "Head back to the difficulty select screen to check them out.");
    EXPECT_EQ(manager->gameUnlocks[2].notificationDescription,
              "Quickly tilt your device left just before takeoff to GO HIGH (BOOST), tilt right to GO FAR (RACER)!");
    EXPECT_EQ(manager->gameUnlocks[7].notificationTitle, "100% COMPLETE!");
    EXPECT_EQ(manager->gameUnlocks[7].notificationDescription,
              "You killed it. Glitch mode now unlocked in the options menu! When enabled high scores won't be "
              "saved. ENJOY!");
}

// Thirty levels with ten keys each give 300. The_cave_5 is last in the catalogue, so the loop has
// not touched it, and of the keys set afterwards just one adds to the count.
TEST_F(GameManagerTest, CountsOnlyKeysHoldingExactlyOne) {
    const auto& levels = LevelCatalogue::Levels();
    for (int i = 0; i < 30; ++i)
        for (const auto& key : ChallengeKeys(levels[static_cast<size_t>(i)].identifier)) GameData::Main().SetInt(key, 1);
    EXPECT_EQ(manager->CalculateNoCompletedChallenges(), 300);
    // Counting has a side effect: the result is also written to TotalProgress, which this test
    // does not set itself.
    EXPECT_EQ(GameData::Main().GetInt("TotalProgress", 0), 300);

    // Values 2 and -1 do not count as done, and neither does a key whose level id is not in the
    // catalogue. Only the level score holding 1 raises the total to 301.
    GameData::Main().SetInt(StorageKeys::LevelCompleted("the_cave_5"), 2);
    GameData::Main().SetInt(StorageKeys::TargetTrick("the_cave_5", 1), -1);
    GameData::Main().SetInt(StorageKeys::LevelScore("the_cave_5", 3), 1);
    GameData::Main().SetInt("Levelnot_a_level_1_levelCompleted", 1);
    EXPECT_EQ(manager->CalculateNoCompletedChallenges(), 301);
}

TEST_F(GameManagerTest, ChallengesTilUnlockMayBeZeroOrNegative) {
    CompleteChallenges(100);
    // The result is the threshold minus the count, with no clamping: 160 - 100 = 60 here, and 160
    // - 170 = -10 further down. An unknown unlock name gives 0.
    EXPECT_EQ(manager->NumOfChallengesTilUnlock("unlockWorld4"), 60);
    EXPECT_EQ(manager->NumOfChallengesTilUnlock("noSuchUnlock"), 0);
    CompleteChallenges(170);
    EXPECT_EQ(manager->NumOfChallengesTilUnlock("unlockWorld4"), -10);
    // CompleteChallenges only sets keys and clears none. Asking for 160 after 170 marks keys that
    // are already 1, so the count stays at 170.
    CompleteChallenges(160);
    EXPECT_EQ(manager->NumOfChallengesTilUnlock("unlockWorld4"), -10) << "completed challenges stay completed";
}

TEST_F(GameManagerTest, RecordsForKnownAndUnknownLevels) {
    auto sparks = manager->ReturnChallengesForLevel("sparks_2");
    EXPECT_EQ(sparks->levelFileName, "2_sparks");
    manager->SetCurrentChallenges("sparks_2");
    // Compares pointers: the current record is the very object the catalogue lookup returns, not a
    // copy. ReturnWorldNumber then reads the world from that record.
    EXPECT_EQ(manager->currentLevelChallenges, sparks);
    EXPECT_EQ(manager->ReturnWorldNumber(), sparks->levelWorld);

    // An unknown id gives a default record and not null, so callers can read it without a check.
    // World and difficulty start at 1, thresholds at 0, and the targets are empty.
    auto unknown = manager->ReturnChallengesForLevel("secret_9");
    ASSERT_NE(unknown, nullptr);
    EXPECT_TRUE(unknown->levelName.empty());
    EXPECT_TRUE(unknown->levelFileName.empty());
    EXPECT_EQ(unknown->levelWorld, 1);
    EXPECT_EQ(unknown->levelDifficulty, 1);
    EXPECT_EQ(unknown->trickScore3, 0);
    EXPECT_EQ(unknown->levelScore1, 0);
    EXPECT_TRUE(unknown->targetTrick1.empty());
}

// Asks for a scene from inside a frame, as a menu button does.
class SceneRequest : public engine::Component {
public:
    // The scene to ask for at the next Update; empty means no request.
    std::string scene;
    void Update() override {
        // The name is cleared as it is handed over, so one request loads one scene even if this
        // component is updated again.
        if (!scene.empty()) runtime().LoadScene(std::exchange(scene, {}));
    }
};

// Loading Startup again builds another GameManager. The first must stay the instance with its
// queue, pause flag and chosen level intact, and the newcomer must go, both when the load happens
// between frames and when it is asked for during one.
TEST_F(GameManagerTest, SecondGameManagerLeavesTheFirstUntouched) {
    rt.RegisterScene("Startup", [](engine::Runtime& r) { r.CreateObject("GameManager")->AddComponent<GameManager>(); });
    rt.RegisterScene("Main Menu", [](engine::Runtime& r) { r.CreateObject("Menu")->AddComponent<SceneRequest>(); });
    manager->messageQueue.emplace_back("Nice line!", 0.5f);
    manager->isPaused = true;
    manager->levelToLoad = "2_sparks";
    manager->difficultyToLoad = 4;

    // Run after both kinds of load. The values it checks differ from a new manager's defaults, so
    // a replaced or reset manager would show. CurrentScene is the one field expected to change,
    // since the first manager follows the scene changes.
    auto expectFirstUntouched = [&](const std::string& scene) {
        EXPECT_EQ(GameManager::Instance, manager);
        EXPECT_EQ(rt.FindObjectsOfType<GameManager>().size(), 1u);
        ASSERT_EQ(manager->messageQueue.size(), 1u);
        EXPECT_EQ(manager->messageQueue[0].first, "Nice line!");
        EXPECT_TRUE(manager->isPaused);
        EXPECT_EQ(manager->levelToLoad, "2_sparks");
        EXPECT_EQ(manager->difficultyToLoad, 4);
        EXPECT_EQ(manager->CurrentScene, scene);
    };
    // Built outside a frame (start-up) ...
    rt.LoadScene("Startup");
    rt.RunFrames(1);
    expectFirstUntouched("Startup");
    // ... and loaded again from inside a frame, through the main menu.
    rt.LoadScene("Main Menu");
    // Checked with no frame in between: a load asked for outside a frame takes effect at once.
    EXPECT_EQ(manager->CurrentScene, "Main Menu");
    rt.FindObjectOfType<SceneRequest>()->scene = "Startup";
    rt.RunFrames(2);
    expectFirstUntouched("Startup");
    // Counts through the root objects as well, so a leftover object that still carries the
    // component would be noticed.
    size_t managers = 0;
    for (auto* root : rt.RootObjects())
        if (root->GetComponent<GameManager>()) ++managers;
    EXPECT_EQ(managers, 1u) << "the duplicate is gone";
}

TEST_F(GameManagerTest, StartsFromTheDocumentedState) {
    EXPECT_EQ(manager->LevelSelectBackgroundType, 1);
    EXPECT_EQ(manager->difficultyToLoad, 1);
    EXPECT_TRUE(manager->inGameButtonsEnabled);
    EXPECT_TRUE(manager->levelToLoad.empty());
    EXPECT_TRUE(manager->messageQueue.empty());
    EXPECT_FALSE(manager->advancedGrindsUnlocked);
    EXPECT_TRUE(manager->spinUnlocked);
    EXPECT_FALSE(manager->diff2Unlocked);
}

TEST_F(GameManagerTest, UnlockedWorldFlagsComeFromTheStore) {
    // The first manager has to go before another can take over as the instance. Its destruction
    // clears Instance at once, without a frame.
    rt.Destroy(&manager->gameObject());
    ASSERT_EQ(GameManager::Instance, nullptr);
    GameData::Main().SetInt("diff3Unlocked", 1);
    // A world flag is on for 7 as well as for 1, unlike a challenge key, which must hold exactly
    // 1. The two flags not stored read as locked.
    GameData::Main().SetInt("diff5Unlocked", 7);
    auto* second = rt.CreateObject("GameManager")->AddComponent<GameManager>();
    EXPECT_FALSE(second->diff2Unlocked);
    EXPECT_TRUE(second->diff3Unlocked);
    EXPECT_FALSE(second->diff4Unlocked);
    EXPECT_TRUE(second->diff5Unlocked);
}

TEST_F(GameManagerTest, SavingRecountsProgressThroughTheManager) {
    CompleteChallenges(42);
    // A wrong total on purpose: saving has to replace it with the real count of 42.
    GameData::Main().SetInt("TotalProgress", 3);
    GameData::Save();
    // Empties the store in memory, so the value checked below can only have come from the file.
    GameData::Main() = GameData{};
    ASSERT_TRUE(GameData::TryLoadLocalData());
    EXPECT_EQ(GameData::Main().GetInt("TotalProgress", 0), 42);
}

TEST_F(GameManagerTest, CompleteAllButOneLeavesTheFirstLevel) {
    engine::LogCapture log;
    manager->CompleteAllChallengesButOne();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "CALLED"));
    EXPECT_EQ(manager->CalculateNoCompletedChallenges(), 499);
    // The default of -1 tells a stored 0 from an absent key: the method writes the 0 itself. That
    // one open challenge gives 500 - 1 = 499, which is also why glitch mode, due at 500, stays
    // locked.
    EXPECT_EQ(GameData::Main().GetInt("Levelstarter_1_levelCompleted", -1), 0);
    for (const char* key : {"diff2Unlocked", "diff5Unlocked", "unlockWorld2", "unlockWorld5", "boostRacerUnlock",
                            "oppoSpinUnlocked"})
        EXPECT_EQ(GameData::Main().GetInt(key, 0), 1) << key;
    EXPECT_EQ(GameData::Main().GetInt("glitchModeUnlocked", 0), 0);
}

// A plain test without the fixture, whose own manager would already be the instance and expects a
// good catalogue.
TEST(GameManagerCatalogue, ABrokenCatalogueStopsTheGameAtStartUp) {
    // The process id in the name keeps test processes running side by side from sharing the file.
    const auto path = std::filesystem::temp_directory_path() / ("dirtline-bad-catalogue-" + std::to_string(::getpid()));
    // Well-formed JSON whose levels object is empty, so reading it works and the check for the
    // expected levels fails. The message must name both the file and starter_1.
    ASSERT_TRUE(engine::FileIO::WriteWholeFileAtomic(path.string(), "{\"levels\": {}}"));
    // The error is expected, so it is kept off the console. The setting is global and is turned
    // back on after the runtime is gone.
    engine::Log::SetEchoToStderr(false);
    engine::LogCapture log;
    {
        engine::Runtime rt;
        // Batching holds back the manager's start-up until EndBatch, which leaves room to set
        // catalogueFile. Without it the manager would start with its default file as soon as it
        // was added.
        rt.BeginBatch();
        auto* manager = rt.CreateObject("GameManager")->AddComponent<GameManager>();
        manager->catalogueFile = path.string();
        rt.EndBatch();
        EXPECT_TRUE(rt.quitRequested());
        EXPECT_NE(manager->catalogueError.find(path.string()), std::string::npos) << manager->catalogueError;
        EXPECT_NE(manager->catalogueError.find("\"starter_1\""), std::string::npos) << manager->catalogueError;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the level catalogue cannot be used"));
    }
    engine::Log::SetEchoToStderr(true);
    EXPECT_EQ(GameManager::Instance, nullptr);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace dirtline::testing
