// The achievement manager against the device's game-services store: run counters, trick runs,
// the reports at a level end, sign-in, and its connections to a level's player.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/GameServicesStore.h"
#include "game/achievements/AchievementManager.h"
#include "game/achievements/GPGSIds.h"
#include "game/progression/LevelCatalogue.h"
#include "game/progression/challengeController.h"
#include "game/riding/EndOfLevelController.h"
#include "game/savedata/SaveDataFixture.h"
#include "game/savedata/StorageKeys.h"
#include "game/trick-catalogue/TrickCatalogue.h"
#include "game/tricks/ScoreController.h"
#include "game/tricks/trickController.h"

namespace dirtline {
namespace {

using engine::GameServicesStore;

// Plays runs through the achievement manager and reads the outcome from three places: the saved
// totals, the manager's own run state and the game-services store. Counters and trick lines gather
// in the manager during a run; ReportAchievements adds the counters to the saved totals and sends
// progress and finished trick runs to the store. The store answers only when its pending work is
// delivered, so a test calls Deliver before it reads a percentage that a report should have
// changed. The last tests check the authored achievement and leaderboard data without a manager.
// Trick lines are built here from catalogue ids, which must exist because the lookup is
// dereferenced directly.
TrickSegment Seg(int frontflips, int backflips, int spins, std::vector<int> ids) {
    std::vector<Trick> tricks;
    for (int id : ids) tricks.push_back(*TrickCatalogue::Find(id));
    return TrickSegment(frontflips, backflips, spins, tricks, true);
}

// GoogleTest makes a new fixture for each test, so the runtime and the store start afresh, while
// the saved data and the store in use are reached through statics and need the set-up and
// tear-down below.
struct AchievementFixture : testing::SaveDataFixture {
    engine::Runtime rt;
    GameServicesStore store{":memory:"};
    AchievementManager* manager = nullptr;

    void SetUp() override {
        SaveDataFixture::SetUp();
        MarkTransferred();
        // Code under test finds the store through this static pointer. It points into the fixture,
        // so it must be cleared before the fixture goes.
        GameServicesStore::Use(&store);
    }
    // Undoes the set-up backwards: the runtime shuts down while the store and the saved data are
    // still in place, then the pointer is cleared, then the base class cleans up.
    void TearDown() override {
        rt.Shutdown();
        GameServicesStore::Use(nullptr);
        SaveDataFixture::TearDown();
    }
    // The call only queues the sign-in; delivering completes it. Called before MakeManager, it
    // gives the manager a signed-in player from the start; called later, it plays a player who
    // signs in afterwards.
    void SignIn() {
        store.signIn().SignIn({});
        store.DeliverPending();
    }
    // The manager as the main menu makes it, with its sign-in and list answered.
    void MakeManager() {
        manager = AchievementManager::AddToScene(rt);
        ASSERT_NE(manager, nullptr);
        Deliver();
    }
    // Repeats until a round delivers nothing, because handling one answer can queue the next
    // request, as when a sign-in is followed by loading the list.
    void Deliver() {
        while (store.DeliverPending() > 0) {
        }
    }
    // What the store holds for the signed-in player (-1: no such achievement).
    double Percent(const std::string& id) const {
        for (const auto& a : store.achievements().ListAchievements())
            if (a.id == id) return a.percentCompleted;
        return -1.0;
    }
    // Also false for an id the store does not list, so a false result alone does not prove that
    // the achievement exists.
    bool Completed(const std::string& id) const {
        for (const auto& a : store.achievements().ListAchievements())
            if (a.id == id) return a.completed;
        return false;
    }
    // Returns a reference into the manager's own list, so a later read shows later progress. Keep
    // it no longer than that list stays unchanged.
    const TrickRunAchievement& Run(const std::string& id) const {
        for (const auto& a : manager->trickRunAchievements)
            if (a.AchievementID == id) return a;
        // There is no entry to refer to, so a wrong id ends the test with its name instead of
        // passing as an unfinished run.
        throw std::runtime_error("no trick run " + id);
    }
};

TEST_F(AchievementFixture, LevelEndAddsTheRunToTheTotalsAndReportsWholePercents) {
    SignIn();
    MakeManager();
    GameData& data = GameData::Main();
    // Totals from earlier runs: 1500 and 30 new spins make 1530, 998 and 2 new barspins make
    // exactly the 1000 that complete the achievement.
    data.SetInt(StorageKeys::numOfSpins, 1500);
    data.SetInt(StorageKeys::numBarspinsCompleted, 998);
    for (int i = 0; i < 30; ++i) manager->LogSpin();
    manager->LogBarspin();
    manager->LogBarspin();
    manager->ReportAchievements();
    Deliver();

    EXPECT_EQ(data.GetInt(StorageKeys::numOfSpins, 0), 1530);
    EXPECT_EQ(data.GetInt(StorageKeys::numBarspinsCompleted, 0), 1000);
    // The default of -1 tells a stored 0 from a missing key: the table total is written even when
    // the run had no tables.
    EXPECT_EQ(data.GetInt(StorageKeys::numTablesCompleted, -1), 0);
    EXPECT_DOUBLE_EQ(Percent(GPGSIds::achievement_spin_count), 51.0);  // (int)(1530 / 3000 × 100)
    EXPECT_DOUBLE_EQ(Percent(GPGSIds::achievement_barspin_count), 100.0);
    EXPECT_TRUE(Completed(GPGSIds::achievement_barspin_count));
    EXPECT_DOUBLE_EQ(Percent(GPGSIds::achievement_table_count), 0.0);  // total 0: nothing reported

    // The run is in the totals: the next level end adds only what came after.
    manager->LogTable();
    manager->ReportAchievements();
    // Still 1530. Had the report left the run's 30 spins in the counter, this would be 1560.
    EXPECT_EQ(data.GetInt(StorageKeys::numOfSpins, 0), 1530);
    EXPECT_EQ(data.GetInt(StorageKeys::numTablesCompleted, 0), 1);
}

// A line counts only if it matches a target exactly, in its number of segments, its rotations and
// its tricks. The second and third targets are landed first, then the first one twice.
TEST_F(AchievementFixture, TrickRunNeedsAllThreeLinesInAnyOrderAndIsQueuedOnce) {
    SignIn();
    MakeManager();
    engine::LogCapture log;
    const std::string id = GPGSIds::achievement_table_manners;
    manager->CheckTrick({Seg(0, 1, 0, {16})});       // Backflip One hand table
    manager->CheckTrick({Seg(0, 0, 1, {15}), Seg(0, 0, 0, {9})});  // extra segment: no match
    manager->CheckTrick({Seg(0, 0, 0, {15, 24})});  // extra trick: no match
    manager->CheckTrick({Seg(0, 0, 1, {15})});       // 360 Table
    EXPECT_TRUE(Run(id).trick2Completed && Run(id).trick3Completed);
    EXPECT_FALSE(Run(id).trick1Completed);
    // Two targets of three queue nothing; the queue fills only when the last one lands.
    EXPECT_TRUE(manager->achievementsToReport.empty());

    manager->CheckTrick({Seg(0, 0, 0, {15})});  // Table
    // Landing a target again after the run is complete must not queue the id a second time.
    manager->CheckTrick({Seg(0, 0, 0, {15})});
    ASSERT_EQ(manager->achievementsToReport, std::vector<std::string>{id});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Add this to the achievements: " + id));

    manager->ReportAchievements();
    Deliver();
    EXPECT_TRUE(Completed(id));
    EXPECT_FALSE(Completed(GPGSIds::achievement_whip_smart));
    EXPECT_TRUE(manager->achievementsToReport.empty());
    // Reporting also clears the three marks, so the achievement's lines would have to be landed
    // again to queue it once more.
    EXPECT_FALSE(Run(id).trick1Completed);
}

TEST_F(AchievementFixture, ResetClearsTheRun) {
    SignIn();
    MakeManager();
    manager->LogSpin();
    manager->LogBarspin();
    manager->LogTable();
    // A backflip, a frontflip and a double backflip, with no tricks in them, complete one trick
    // run and no other.
    for (const TrickLine& line : {TrickLine{Seg(0, 1, 0, {})}, TrickLine{Seg(1, 0, 0, {})}, TrickLine{Seg(0, 2, 0, {})}})
        manager->CheckTrick(line);
    ASSERT_EQ(manager->achievementsToReport.size(), 1u);
    manager->Reset();
    // The counters only count up from 0, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(manager->numSpinsThisRun + manager->numBarspinsThisRun + manager->numTablesThisRun, 0);
    EXPECT_TRUE(manager->achievementsToReport.empty());
    const TrickRunAchievement& flips = Run(GPGSIds::achievement_flip_side);
    EXPECT_FALSE(flips.trick1Completed || flips.trick2Completed || flips.trick3Completed);
    // Reports after the reset to show that nothing of the dropped run is left to reach the store
    // or the saved totals.
    manager->ReportAchievements();
    Deliver();
    EXPECT_FALSE(Completed(GPGSIds::achievement_flip_side));
    EXPECT_EQ(GameData::Main().GetInt(StorageKeys::numOfSpins, 0), 0);
}

TEST_F(AchievementFixture, WithoutSignInTotalsGrowAndTheFirstReportAfterSignInSendsThem) {
    MakeManager();  // the silent sign-in finds nobody
    // No value means that no list has arrived, which differs from a list that arrived empty.
    EXPECT_FALSE(AchievementManager::_achievements.has_value());
    for (int i = 0; i < 300; ++i) manager->LogSpin();
    manager->ReportAchievements();
    Deliver();
    // The total is saved on the device whether or not a player is signed in, and that is what lets
    // a later report catch up.
    EXPECT_EQ(GameData::Main().GetInt(StorageKeys::numOfSpins, 0), 300);

    SignIn();
    // Signing in sends nothing by itself; progress waits for the next report.
    EXPECT_DOUBLE_EQ(Percent(GPGSIds::achievement_spin_count), 0.0);
    for (int i = 0; i < 300; ++i) manager->LogSpin();
    manager->ReportAchievements();
    Deliver();
    EXPECT_TRUE(AchievementManager::_achievements.has_value());
    // The percentage comes from the saved total, not from the run: 300 + 300 of 3000 is 20, while
    // the last run alone would give 10.
    EXPECT_DOUBLE_EQ(Percent(GPGSIds::achievement_spin_count), 20.0);  // 600 of 3000
}

TEST_F(AchievementFixture, SubmitSkipsCompletedAndUnlistedAchievements) {
    SignIn();
    // Done before the manager is made, so that the list it loads already shows this achievement as
    // completed.
    store.achievements().ReportProgress(GPGSIds::achievement_table_count, 100.0);  // done on another device
    MakeManager();
    // Capturing starts after the earlier report, so that report cannot be mistaken for a
    // submission by the manager.
    engine::LogCapture log;
    store.debugLogging = true;
    manager->SubmitAchievementIfNotCompleted(GPGSIds::achievement_table_count, 40.0);
    manager->SubmitAchievementIfNotCompleted("not_an_achievement", 40.0);
    manager->SubmitAchievementIfNotCompleted(GPGSIds::achievement_spin_count, 40.0);
    Deliver();
    // The stored percentage could not show a needless submission if the store kept the higher
    // value, so the check looks for the id in the log instead.
    EXPECT_FALSE(log.Contains(engine::LogLevel::Info, GPGSIds::achievement_table_count));
    EXPECT_FALSE(log.Contains(engine::LogLevel::Info, "not_an_achievement"));
    EXPECT_DOUBLE_EQ(Percent(GPGSIds::achievement_spin_count), 40.0);
}

TEST_F(AchievementFixture, FirstInstanceWinsAndOutlivesSceneLoads) {
    SignIn();
    rt.RegisterScene("one", [](engine::Runtime& r) { AchievementManager::AddToScene(r); });
    // Ensure is for scenes that need a manager but may be reached with or without one; here it
    // must keep the one that exists.
    rt.RegisterScene("two", [](engine::Runtime& r) { AchievementManager::Ensure(r); });
    rt.LoadSceneNow("one");
    AchievementManager* first = AchievementManager::Instance;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->trickRunAchievements.size(), AchievementManager::AuthoredTrickRunAchievements().size());
    first->LogSpin();
    rt.LoadSceneNow("one");  // the main menu again: its manager is a duplicate
    rt.RunFrames(1);
    EXPECT_EQ(AchievementManager::Instance, first);
    rt.LoadSceneNow("two");
    rt.RunFrames(1);
    EXPECT_EQ(AchievementManager::Instance, first);
    // The spin logged before the later loads is still counted: the same object survived with its
    // state, and a duplicate did not reset it.
    EXPECT_EQ(first->numSpinsThisRun, 1);
    EXPECT_EQ(rt.FindObjectsOfType<AchievementManager>().size(), 1u);
}

TEST_F(AchievementFixture, ConnectedPlayerFeedsTheManager) {
    SignIn();
    MakeManager();
    engine::GameObject* player = rt.CreateObject("2. Player");
    // The four components that feed the manager are all on the player before ConnectPlayer is
    // called.
    auto* tricks = player->AddComponent<trickController>();
    auto* score = player->AddComponent<ScoreController>();
    auto* challenges = player->AddComponent<challengeController>();
    auto* end = player->AddComponent<EndOfLevelController>();
    manager->LogSpin();
    AchievementManager::ConnectPlayer(*player);
    EXPECT_EQ(manager->numSpinsThisRun, 0) << "a new level starts a new run";

    tricks->achievementLogSpin();
    tricks->achievementLogBarspin();
    tricks->achievementLogTable();
    tricks->achievementLogTable();
    EXPECT_EQ(manager->numSpinsThisRun, 1);
    EXPECT_EQ(manager->numBarspinsThisRun, 1);
    EXPECT_EQ(manager->numTablesThisRun, 2);
    // A line of one segment with three spins and no tricks is the third target of this trick run.
    score->checkTrickAchievements({Seg(0, 0, 3, {})});
    EXPECT_TRUE(Run(GPGSIds::achievement_spin_cycle).trick3Completed);

    GameData::Main().SetInt(StorageKeys::numRunsCompleted, 500);
    end->UpdateAchievements();  // run 501
    end->ReportAchievements();
    Deliver();
    // 501 of 1000 is 50.1: this percentage keeps its decimal, unlike the whole percents of the
    // counter totals.
    EXPECT_DOUBLE_EQ(Percent(GPGSIds::achievement_1000_runs), 50.1);
    EXPECT_DOUBLE_EQ(Percent(GPGSIds::achievement_500_runs), 0.0);
    // The level end's report runs the manager's own, so the two tables logged above have reached
    // the saved total.
    EXPECT_EQ(GameData::Main().GetInt(StorageKeys::numTablesCompleted, 0), 2);

    tricks->achievementLogSpin();
    // A reset asked for by the challenge controller must reach the manager as well, or a restarted
    // run would keep the spins of the abandoned one.
    challenges->resetAchievementRun();
    EXPECT_EQ(manager->numSpinsThisRun, 0);
}

TEST(AchievementData, EveryAchievementIsDefinedOnceWithCatalogueTricks) {
    std::set<std::string> ids;
    for (const engine::AchievementDefinition& d : AchievementManager::Definitions()) {
        EXPECT_FALSE(d.name.empty() || d.description.empty()) << d.id;
        // Inserting into a set reports false when the id is already there, which is how a repeated
        // definition shows.
        EXPECT_TRUE(ids.insert(d.id).second) << "defined twice: " << d.id;
    }
    for (const TrickRunAchievement& a : AchievementManager::AuthoredTrickRunAchievements()) {
        EXPECT_TRUE(ids.count(a.AchievementID)) << a.AchievementName;
        const TrickLine* lines[] = {&a.targetTrick1, &a.targetTrick2, &a.targetTrick3};
        for (const TrickLine* line : lines) {
            EXPECT_FALSE(line->empty()) << a.AchievementName;
            // A segment may have no tricks, only flips or spins; then there is nothing to look up
            // and it passes.
            for (const TrickSegment& s : *line)
                for (const Trick& t : s.tricks) EXPECT_NE(TrickCatalogue::Find(t.id), nullptr) << a.AchievementName;
        }
        // One line landing two targets at once would make the achievement easier than it says.
        EXPECT_FALSE(AchievementManager::CheckTrickMatch(a.targetTrick1, a.targetTrick2) ||
                     AchievementManager::CheckTrickMatch(a.targetTrick1, a.targetTrick3) ||
                     AchievementManager::CheckTrickMatch(a.targetTrick2, a.targetTrick3))
            << a.AchievementName;
    }
}

TEST(AchievementData, LeaderboardIdsAgreeWithTheLevelCatalogue) {
    const LevelCatalogue catalogue = LevelCatalogue::Load(LevelCatalogue::DefaultPath());
    std::set<std::string> listed;
    for (const char* id : GPGSIds::Leaderboards()) listed.insert(id);
    std::set<std::string> used;
    for (const auto& [level, record] : catalogue.challengeDictionary)
        if (record) used.insert(record->leaderboardId);
    // Comparing whole sets fails both for an identifier no level uses and for a level whose
    // identifier is not listed.
    EXPECT_EQ(listed, used);
    // The set drops repeats, so only its size against the full list can show one.
    EXPECT_EQ(listed.size(), GPGSIds::Leaderboards().size()) << "a leaderboard identifier is listed twice";
}

}  // namespace
}  // namespace dirtline
