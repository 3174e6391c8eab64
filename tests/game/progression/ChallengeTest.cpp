// The level challenges: matching lines against targets, thresholds, tiers, saving, unlocks.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ProgressionFixture.h"
#include "game/progression/ProgressReport.h"
#include "game/progression/challengeController.h"
#include "game/trick-catalogue/TrickCatalogue.h"

namespace dirtline::testing {
namespace {

// Builds one segment of a line from catalogue ids. The arguments come as back, front, spins, while
// TrickSegment takes front before back, so Seg({29}, 1) is one backflip and Seg({29}, 0, 1) one
// frontflip. The result of Find is dereferenced straight away, so an id used here must exist in
// the catalogue.
TrickSegment Seg(std::vector<int> ids, int back = 0, int front = 0, int spins = 0) {
    std::vector<Trick> tricks;
    for (int id : ids) tricks.push_back(*TrickCatalogue::Find(id));
    return TrickSegment(front, back, spins, std::move(tricks), true);
}

constexpr const char* kLevel = "sparks_2";

// Puts a hand-made record into the manager in place of a catalogue one, so these tests rest on the
// round thresholds and short targets below and not on shipped values. The manager shares the
// record, and announced collects the announcement types in the order they arrive.
struct ChallengeTest : ProgressionFixture {
    std::shared_ptr<LevelChallenge> level;
    std::vector<int> announced;

    void SetUp() override {
        ProgressionFixture::SetUp();
        level = std::make_shared<LevelChallenge>();
        level->levelFileName = "2_sparks";
        level->trickScore1 = 3000;
        level->trickScore2 = 6000;
        level->trickScore3 = 9000;
        level->levelScore1 = 10000;
        level->levelScore2 = 20000;
        level->levelScore3 = 30000;
        // The three targets do not match one another, so a test can tell which tier the controller
        // compares with. Tier 1 is one plain segment, tier 2 needs a spin, and tier 3 needs two
        // segments in order.
        level->targetTrick1 = {Seg({29})};                                // Tailwhip
        level->targetTrick2 = {Seg({15}, 0, 0, 1)};                       // 360 Table
        level->targetTrick3 = {Seg({29}, 1), Seg({9})};                   // Backflip Tailwhip to Manual
        manager->levelIdentifier = kLevel;
        manager->currentLevelChallenges = level;
    }

    // A fresh level scene: the player object with its challenge controller.
    challengeController* StartLevel() {
        // The callback is set before the first frame so that announcements from then on are
        // recorded. The controller starts from the store and from the manager's current record, so
        // a test changes those before it calls StartLevel.
        auto* c = rt.CreateObject("2. Player")->AddComponent<challengeController>();
        c->challengeTextTweenIn = [this](int type) { announced.push_back(type); };
        rt.RunFrames(1);
        return c;
    }
    // Meets all four challenges of whichever tier the controller is on: the target is looked up by
    // currentChallengeDifficulty, and 1e9 is far above the highest thresholds, 9000 and 30000. The
    // results still have to be saved by SaveCompletedChallenges or EndOfLevel.
    void FinishEverything(challengeController* c) {
        c->SetLevelCompleted(true);
        c->CheckTrick(level->TargetTrick(c->currentChallengeDifficulty));
        c->CheckTrickScore(1e9f);
        c->CheckLevelScore(1e9f);
    }
};

TEST_F(ChallengeTest, LinesAgainstTargets) {
    struct Case {
        const char* what;
        TrickLine line;
        TrickLine target;
        bool matches;
    };
    // A match needs the same segments in the same order, with equal tricks, flips and spins. The
    // rows after the first each spoil that in one way. In the extra flip row the tricks agree, but
    // two backflips stand against one, so the whole line fails.
    const Case cases[] = {
        {"the exact line", {Seg({29}, 1), Seg({9})}, {Seg({29}, 1), Seg({9})}, true},
        {"an extra trick in a segment", {Seg({29, 24}, 1), Seg({9})}, {Seg({29}, 1), Seg({9})}, false},
        {"an extra segment after", {Seg({29}, 1), Seg({9}), Seg({11})}, {Seg({29}, 1), Seg({9})}, false},
        {"an extra segment before", {Seg({6}), Seg({29}, 1), Seg({9})}, {Seg({29}, 1), Seg({9})}, false},
        {"an extra flip", {Seg({29}, 2), Seg({9})}, {Seg({29}, 1), Seg({9})}, false},
        {"a frontflip for a backflip", {Seg({29}, 0, 1), Seg({9})}, {Seg({29}, 1), Seg({9})}, false},
        {"an extra spin", {Seg({15}, 0, 0, 2)}, {Seg({15}, 0, 0, 1)}, false},
        {"segments in the wrong order", {Seg({9}), Seg({29}, 1)}, {Seg({29}, 1), Seg({9})}, false},
        {"tricks in the wrong order", {Seg({24, 29})}, {Seg({29, 24})}, false},
        {"a looped form for its base", {Seg({30})}, {Seg({29})}, false},
        {"part of the target", {Seg({29}, 1)}, {Seg({29}, 1), Seg({9})}, false},
        {"an empty line", {}, {Seg({29})}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(LinesMatch(c.line, c.target), c.matches) << c.what;

    // The same rule seen through the controller at tier 1, whose target is trick 29 alone.
    auto* challenges = StartLevel();
    challenges->CheckTrick({Seg({29, 24})});
    EXPECT_FALSE(challenges->levelTrickCompleted) << "a line containing the target plus more";
    challenges->CheckTrick({Seg({29})});
    EXPECT_TRUE(challenges->levelTrickCompleted);
    challenges->CheckTrick({Seg({29})});
    EXPECT_EQ(announced, std::vector<int>{challengeController::targetTrickAnnouncement}) << "announced once";
}

// The comparison is strictly greater. At tier 1 the scores 3000 and 10000 equal the thresholds and
// complete nothing, while 3001 and 10001 complete both challenges.
TEST_F(ChallengeTest, ScoresMustBeBeatenNotEqualled) {
    auto* c = StartLevel();
    c->CheckTrickScore(3000.0f);
    c->CheckLevelScore(10000.0f);
    EXPECT_FALSE(c->levelTrickScoreCompleted);
    EXPECT_FALSE(c->levelScoreCompleted);
    c->CheckTrickScore(3001.0f);
    c->CheckLevelScore(10001.0f);
    // A second passing score after the challenge is done. The list checked below still has one
    // trick score entry, so completion is announced once.
    c->CheckTrickScore(5000.0f);
    EXPECT_TRUE(c->levelTrickScoreCompleted);
    EXPECT_TRUE(c->levelScoreCompleted);
    EXPECT_EQ(announced, (std::vector<int>{challengeController::trickScoreAnnouncement,
                                           challengeController::levelScoreAnnouncement}));
}

TEST_F(ChallengeTest, ALevelWithoutTargetsNeverCompletesTheTargetTrick) {
    // An unknown id yields a record with empty targets and zero thresholds. It replaces the
    // fixture's record before the controller is created.
    manager->currentLevelChallenges = manager->ReturnChallengesForLevel("not_in_the_game_9");
    auto* c = StartLevel();
    // An empty line and an empty target are equal on a plain comparison, so the controller must
    // treat an empty target as one that cannot be met.
    c->CheckTrick({});
    c->CheckTrick({Seg({29})});
    EXPECT_FALSE(c->levelTrickCompleted);
    c->CheckTrickScore(1.0f);
    EXPECT_TRUE(c->levelTrickScoreCompleted) << "zero thresholds: any positive score";
}

TEST_F(ChallengeTest, TiersAdvanceOneStepPerFullSave) {
    auto* c = StartLevel();
    EXPECT_EQ(c->currentChallengeDifficulty, 1);
    FinishEverything(c);
    c->SaveCompletedChallenges();
    // The stored tier goes from 1 to 2 because all four challenges were done when saving. The
    // target and score keys carry the tier number, but the level-completed key does not, which is
    // why it still counts in the next run.
    EXPECT_EQ(GameData::Main().GetInt(StorageKeys::Difficulty(kLevel), 0), 2);
    for (const auto& key : {StorageKeys::LevelCompleted(kLevel), StorageKeys::TargetTrick(kLevel, 1),
                            StorageKeys::TrickScore(kLevel, 1), StorageKeys::LevelScore(kLevel, 1)})
        EXPECT_EQ(GameData::Main().GetInt(key, 0), 1) << key;

    // The next run plays tier 2; finishing the level stays done.
    rt.Destroy(&c->gameObject());
    c = StartLevel();
    EXPECT_EQ(c->currentChallengeDifficulty, 2);
    EXPECT_TRUE(c->levelCompleted);
    EXPECT_FALSE(c->levelTrickCompleted);
    c->CheckTrick(level->targetTrick1);
    EXPECT_FALSE(c->levelTrickCompleted) << "tier 1's target no longer counts";
    c->CheckTrickScore(5000.0f);
    EXPECT_FALSE(c->levelTrickScoreCompleted) << "tier 2's threshold is 6000";
    c->CheckTrick(level->targetTrick2);
    EXPECT_TRUE(c->levelTrickCompleted);
    // Not all four: the tier stays.
    c->SaveCompletedChallenges();
    // Only finishing the level and tier 2's target are done, two of four, so the tier stays at 2
    // although the target itself is saved.
    EXPECT_EQ(GameData::Main().GetInt(StorageKeys::Difficulty(kLevel), 0), 2);
    EXPECT_EQ(GameData::Main().GetInt(StorageKeys::TargetTrick(kLevel, 2), 0), 1);
    FinishEverything(c);
    // EndOfLevel also saves, and it raises the tier on the live controller, not just in the store.
    c->EndOfLevel();
    EXPECT_EQ(c->currentChallengeDifficulty, 3);

    // At the top tier, completing everything writes no further tier.
    rt.Destroy(&c->gameObject());
    c = StartLevel();
    FinishEverything(c);
    c->SaveCompletedChallenges();
    EXPECT_EQ(GameData::Main().GetInt(StorageKeys::Difficulty(kLevel), 0), 3);
    // One level-completed key plus three challenges in each of three tiers: 1 + 3 * 3 = 10.
    EXPECT_EQ(manager->CalculateNoCompletedChallenges(), 10);
}

TEST_F(ChallengeTest, ARestartLosesWhatTheRunHadNotSaved) {
    // Stored before the controller exists, so it counts as saved, unlike the two challenges met
    // further down.
    GameData::Main().SetInt(StorageKeys::TrickScore(kLevel, 1), 1);
    auto* c = StartLevel();
    EXPECT_TRUE(c->levelTrickScoreCompleted);
    c->CheckLevelScore(20000.0f);
    c->SetLevelCompleted(true);
    int resets = 0;
    c->resetAchievementRun = [&] { ++resets; };
    // Reset returns the flags to what the store holds. The level score and level completion were
    // met but not saved, so they go; the stored trick score stays.
    c->Reset();
    EXPECT_FALSE(c->levelScoreCompleted);
    EXPECT_FALSE(c->levelCompleted);
    EXPECT_TRUE(c->levelTrickScoreCompleted) << "saved challenges stay done";
    EXPECT_TRUE(c->metThisRun.empty());
    EXPECT_EQ(resets, 1);
}

TEST_F(ChallengeTest, CountIncludesThisRunsUnsavedChallenges) {
    CompleteChallenges(20, kLevel);
    GameData::Main().SetInt(StorageKeys::LevelCompleted(kLevel), 1);
    auto* c = StartLevel();
    c->CheckLevelScore(50000.0f);
    // 20 on other levels, 1 for the saved level completion here and 1 for the unsaved level score:
    // 22.
    EXPECT_EQ(c->CalculateNoCompletedChallenges(), 22) << "the saved level-completed is not counted twice";
}

TEST_F(ChallengeTest, UnlockEarnedByTheNewTotal) {
    struct Case {
        int saved;  // on other levels
        int savedHere;  // challenges of this level's first tier already saved (finishing it is not)
        std::vector<const char*> alreadyGranted;
        const char* expected;
        int tilNext;
    };
    // Finishing the level adds one to the saved count, so 29 becomes 30 and reaches unlockWorld2.
    // tilNext is the gap between the granted threshold and the one after it: 50 - 30 = 20. The
    // last row shows this too, since with a total of 61 it is still 20 and not 80 - 61. After the
    // final unlock it is 0.
    const Case cases[] = {
        {29, 0, {}, "unlockWorld2", 20},
        {79, 0, {"unlockWorld2", "unlockWorld3"}, "boostRacerUnlock", 80},
        {49, 0, {"unlockWorld2"}, "unlockWorld3", 30},
        {490, 9, {"unlockWorld2", "unlockWorld3", "boostRacerUnlock", "unlockWorld4", "unlockWorld5", "oppoSpinUnlocked",
               "advancedGrindsUnlocked"},
         "glitchModeUnlocked", 0},
        // Two thresholds passed at once: the first is granted now, the second at the next level end.
        {60, 0, {}, "unlockWorld2", 20},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.saved + k.savedHere) + " saved");
        // The cases share one fixture, so the store must be emptied here or earlier grants and
        // challenges would raise the next total.
        GameData::Main() = GameData{};
        announced.clear();
        for (const char* name : k.alreadyGranted) GameData::Main().SetInt(name, 1);
        CompleteChallenges(k.saved, kLevel);
        const auto here = ChallengeKeys(kLevel);
        // Index 0 is the level-completed key. Skipping it leaves that challenge for the run to
        // earn, giving 490 + 9 + 1 = 500 in the largest case.
        for (int i = 0; i < k.savedHere; ++i) GameData::Main().SetInt(here[static_cast<size_t>(i) + 1], 1);
        auto* c = StartLevel();
        c->SetLevelCompleted(true);
        engine::LogCapture log;
        GameUnlock unlock = c->ChallengeUnlock();
        EXPECT_EQ(unlock.unlockName, k.expected);
        EXPECT_EQ(c->numChallengesTilNextUnlock, k.tilNext);
        // The grant is stored under the unlock's own name, the same mark the alreadyGranted
        // entries set, which keeps it from being granted twice.
        EXPECT_EQ(GameData::Main().GetInt(k.expected, 0), 1);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, std::string("Unlock Name: ") + k.expected));
        ASSERT_TRUE(c->grantedUnlock.has_value());
        EXPECT_EQ(c->grantedUnlock->unlockName, k.expected);
        rt.Destroy(&c->gameObject());
    }
}

// The total is 31. The threshold of 30 is already granted and the next is 50, so an empty unlock
// comes back and grantedUnlock stays unset.
TEST_F(ChallengeTest, NothingDueGivesTheEmptyUnlock) {
    CompleteChallenges(30, kLevel);
    GameData::Main().SetInt("unlockWorld2", 1);
    auto* c = StartLevel();
    c->SetLevelCompleted(true);
    GameUnlock unlock = c->ChallengeUnlock();
    EXPECT_TRUE(unlock.unlockName.empty());
    EXPECT_EQ(unlock.challengesRequired, 0);
    EXPECT_TRUE(unlock.notificationTitle.empty());
    EXPECT_FALSE(c->grantedUnlock.has_value());
}

TEST_F(ChallengeTest, ProgressReportOfARun) {
    CompleteChallenges(28, kLevel);
    auto* c = StartLevel();
    c->CheckLevelScore(10500.0f);
    c->SetLevelCompleted(true);
    // Called before saving, yet it already sees 28 + 2 = 30, because the count includes the run's
    // unsaved challenges. Saving afterwards keeps metThisRun, which the report lists in the order
    // the challenges were met.
    c->ChallengeUnlock();
    c->SaveCompletedChallenges();
    nlohmann::json progress = ProgressReport::Build(manager, c);
    EXPECT_EQ(progress["total"], 30);
    EXPECT_EQ(progress["metThisRun"],
              nlohmann::json::array({"Levelsparks_2_levelScore1", "Levelsparks_2_levelCompleted"}));
    EXPECT_EQ(progress["unlock"]["unlockName"], "unlockWorld2");
    EXPECT_EQ(progress["unlock"]["notificationTitle"], "FLOW LEVELS UNLOCKED!");

    // Without a controller, as outside a level, the report still builds, with a null unlock and an
    // empty list.
    nlohmann::json outside = ProgressReport::Build(manager, nullptr);
    EXPECT_TRUE(outside["unlock"].is_null());
    EXPECT_TRUE(outside["metThisRun"].empty());
}

}  // namespace
}  // namespace dirtline::testing
