// The finish line and the end of a level or a tutorial: when the finish fires, the two frames
// and the end of a frame, crashes and overlays in between, the unlock card or the level panel,
// and the end-of-level counters.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "game/progression/ProgressionFixture.h"
#include "game/progression/SceneFlow.h"
#include "game/progression/challengeController.h"
#include "game/riding/EndOfLevelController.h"
#include "game/riding/RideEvents.h"
#include "game/riding/RideScreen.h"
#include "game/riding/bikeState.h"
#include "game/riding/endOfLevelCollider.h"

namespace dirtline::testing {
namespace {

// Builds a small level scene with a bike, an end-of-level controller, a finish volume and a probe
// screen, then drives it frame by frame to see when and how a run ends. InsideFinish stands for
// the bike touching the volume and can latch bike->hasFinishedLevel at once; the decision follows
// two frames later and shows in end->decision, in SceneFlow and in the shared calls list. Tests
// change the bike, the overlay or the pause between frames to interrupt that wait. BuildLevel has
// to run first, because it fills the pointers they use.
constexpr const char* kLevel = "starter_1";
constexpr const char* kScene = "1_starter";

// Records, in LateUpdate, what the end of the level had decided by then.
struct LateProbe : engine::Component {
    EndOfLevelController* end = nullptr;
    std::vector<std::string> seen;
    // Adds one entry per frame, so the index into seen tells which frame's late update saw the
    // decision.
    void LateUpdate() override { seen.push_back(end->decision); }
};

// The in-level screen as the end of a level sees it: a panel that may cover play, and the
// answer to the finish, noted with what the end had decided when it came.
struct ScreenProbe : engine::Component, RideScreen {
    bool overlay = false;
    EndOfLevelController* end = nullptr;
    std::vector<std::string>* calls = nullptr;
    // Subscribes during construction, while end and calls are still null. BuildLevel sets both
    // right after adding the component, before a finish can be raised.
    ScreenProbe() { Answers(RideEvents::finished, &ScreenProbe::Finished); }
    // Noting the decision inside the handler proves that it was already made when the event went
    // out.
    void Finished() { calls->push_back("finished: " + end->decision); }
    bool OverlayActive() const override { return overlay; }
    void TopTextTweenIn(const std::string&, float) override {}
    void BoostRacerTweenIn(const std::string&) override {}
    void ClearMessageQueue() override {}
    void CrashMessage() override {}
    void CrashTweenIn() override {}
};

struct EndOfLevelTest : ProgressionFixture {
    bikeState* bike = nullptr;
    challengeController* challenges = nullptr;
    EndOfLevelController* end = nullptr;
    endOfLevelCollider* finish = nullptr;
    engine::Collider* handlebar = nullptr;
    ScreenProbe* screen = nullptr;
    // Filled by both the achievements callback and the screen probe, so the order of entries is
    // the order in which they were called. Loading another scene does not empty it.
    std::vector<std::string> calls;

    // The base SetUp goes first because manager belongs to the base fixture. The level identifier
    // is set before a scene is built.
    void SetUp() override {
        ProgressionFixture::SetUp();
        manager->SetCurrentChallenges(kLevel);
        manager->levelIdentifier = kLevel;
    }
    // The level scene's parts the end of a level works with, built the way the level scene does.
    void BuildLevel(const std::string& scene = kScene) {
        // The builder runs when the scene loads, not here, and fills the fixture's pointers. A
        // second BuildLevel in the same test points them all at the new scene's objects.
        rt.RegisterScene(scene, [this](engine::Runtime& r) {
            engine::GameObject* player = r.CreateObject("2. Player");
            bike = player->AddComponent<bikeState>();
            bike->SetEnabled(false);  // its flags are set by hand here
            challenges = player->AddComponent<challengeController>();
            end = player->AddComponent<EndOfLevelController>();
            end->ReportAchievements = [this] { calls.push_back("ReportAchievements"); };
            screen = r.CreateObject("UI Root")->AddComponent<ScreenProbe>();
            screen->end = end;
            screen->calls = &calls;
            engine::GameObject* line = r.CreateObject("Finish");
            line->AddComponent<engine::BoxCollider>()->isTrigger = true;
            finish = line->AddComponent<endOfLevelCollider>();
            handlebar = r.CreateObject("handlebar_collider")->AddComponent<engine::BoxCollider>();
        });
        ASSERT_TRUE(rt.LoadSceneNow(scene));
        rt.RunFrames(1);
        // Comes after the first frame, so these flags are the state from which the test starts.
        Riding();
    }
    // Sets what the finish demands of the bike: active, pedalled and on the ground. It leaves
    // hasCrashed and hasFinishedLevel alone, so a test that reuses the bike must clear those
    // itself.
    void Riding() {
        bike->isActive = true;
        bike->hasPedalled = true;
        bike->fwInAir = bike->bwInAir = false;
    }
    // One physics step with the bike inside the finish volume.
    void InsideFinish() { static_cast<engine::Component*>(finish)->OnTriggerStay(*handlebar); }
};

TEST_F(EndOfLevelTest, TheFinishFiresOnlyWithAWheelDownWhileRiding) {
    BuildLevel();
    struct Case {
        const char* what;
        std::function<void(bikeState&)> set;
        bool fires;
    };
    const Case cases[] = {
        {"both wheels down", [](bikeState&) {}, true},
        {"front wheel up", [](bikeState& b) { b.fwInAir = true; }, true},
        {"back wheel up", [](bikeState& b) { b.bwInAir = true; }, true},
        {"both wheels up", [](bikeState& b) { b.fwInAir = b.bwInAir = true; }, false},
        {"not active", [](bikeState& b) { b.isActive = false; }, false},
        {"not pedalled", [](bikeState& b) { b.hasPedalled = false; }, false},
        {"crashed", [](bikeState& b) { b.hasCrashed = true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No frames run inside this loop, so a case that fired leaves its sequence waiting. It is
        // stopped here to keep one case from reaching into the next.
        end->StopSequence("EndOfLevelRun");
        Riding();
        bike->hasCrashed = bike->hasFinishedLevel = false;
        c.set(*bike);
        InsideFinish();
        // Can be read straight after the call because the latch is set at once and only the
        // decision waits for frames.
        EXPECT_EQ(bike->hasFinishedLevel, c.fires);
    }
}

TEST_F(EndOfLevelTest, LandingInsideTheVolumeEndsALevelReachedInTheAir) {
    BuildLevel();
    // With both wheels up the volume is touched without effect. The second call succeeds with just
    // the back wheel down, so the condition is tested on every stay and not only on entry.
    bike->fwInAir = bike->bwInAir = true;
    InsideFinish();
    EXPECT_FALSE(bike->hasFinishedLevel);
    bike->bwInAir = false;
    InsideFinish();
    EXPECT_TRUE(bike->hasFinishedLevel);
}

TEST_F(EndOfLevelTest, EndsAfterTwoFramesAndTheEndOfTheSecond) {
    BuildLevel();
    auto* probe = rt.CreateObject("probe")->AddComponent<LateProbe>();
    probe->end = end;
    InsideFinish();
    EXPECT_TRUE(bike->hasFinishedLevel);
    rt.RunFrames(2);
    // The second entry comes from the second frame's late update and is still empty, while the
    // decision is there once RunFrames returns. It was therefore made between those two points.
    ASSERT_EQ(probe->seen.size(), 2u);
    EXPECT_EQ(probe->seen[1], "") << "the end waits past the second frame's late updates";
    EXPECT_EQ(end->decision, EndOfLevelController::endOfLevelSequenceDecision);
    EXPECT_TRUE(challenges->levelCompleted);
    // Order matters in this list: achievements are reported before the screen hears of the finish.
    const std::vector<std::string> expected = {"ReportAchievements", "finished: end-of-level sequence"};
    EXPECT_EQ(calls, expected);
    // Once a run: the bike still inside the volume finishes nothing more.
    InsideFinish();
    // Three frames are more than the two a sequence needs, so a second end would have shown up in
    // calls and in the run count.
    rt.RunFrames(3);
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(GameData::Main().GetInt(StorageKeys::numRunsCompleted, 0), 1);
    // The run's record of the decision, for the report.
    auto* flow = rt.FindService<SceneFlow>();
    // SceneFlow is looked up as a service, and its record is optional: it must hold a value before
    // the scene and decision are read.
    ASSERT_NE(flow, nullptr);
    ASSERT_TRUE(flow->endOfLevel.has_value());
    EXPECT_EQ(flow->endOfLevel->scene, kScene);
    EXPECT_EQ(flow->endOfLevel->decision, "end-of-level sequence");
}

TEST_F(EndOfLevelTest, ACrashInTheTwoFramesLeavesTheEndToTheCrashFlow) {
    BuildLevel();
    InsideFinish();
    // One frame leaves the sequence halfway, so the crash lands inside the wait. The three frames
    // after it go past the point where the end would have been decided.
    rt.RunFrames(1);
    bike->hasCrashed = true;
    rt.RunFrames(3);
    EXPECT_TRUE(bike->hasFinishedLevel) << "the latch stays set";
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(end->decision, "");
    EXPECT_FALSE(challenges->levelCompleted);
    EXPECT_EQ(GameData::Main().GetInt(StorageKeys::numRunsCompleted, 0), 0);
    // The abandoned end writes no save file either, in line with the run count staying at 0.
    EXPECT_FALSE(engine::FileIO::Exists(SavePath()));
}

TEST_F(EndOfLevelTest, AnOverlayInTheTwoFramesReArmsTheFinish) {
    BuildLevel();
    InsideFinish();
    rt.RunFrames(1);
    screen->overlay = true;  // the help panel came up
    // The overlay cancels the waiting end and also releases the latch, unlike a crash, which
    // leaves it set. Without the release the bike could not finish once the panel is gone.
    rt.RunFrames(2);
    EXPECT_FALSE(bike->hasFinishedLevel);
    EXPECT_TRUE(calls.empty());
    InsideFinish();
    EXPECT_FALSE(bike->hasFinishedLevel) << "nothing happens while the overlay is up";
    screen->overlay = false;
    InsideFinish();
    // The wait starts afresh with the new touch, so two full frames are needed again.
    rt.RunFrames(2);
    EXPECT_EQ(end->decision, EndOfLevelController::endOfLevelSequenceDecision);
}

TEST_F(EndOfLevelTest, TheUnlockCardOrTheLevelPanel) {
    struct Case {
        int savedChallenges;
        std::vector<std::string> granted;  // unlocks earned in earlier runs
        const char* decision;
        const char* title;
        std::string text;
    };
    const std::string backToSelect = "Head back to the difficulty select screen to check them out.";
    // The saved count picks the outcome: 29 and 79 bring a card, 10 the level panel. At 79 the two
    // earlier unlocks are marked as granted, and the card shown is the one for boosts.
    const Case cases[] = {
        {29, {}, "unlock card", "FLOW LEVELS UNLOCKED!", backToSelect + "\n\n20 challenges til next unlock! "},
        {79, {"unlockWorld2", "unlockWorld3"}, "unlock card", "BOOSTS & RACERS UNLOCKED!",
         "\nQuickly tilt your device left just before takeoff to GO HIGH (BOOST), tilt right to GO FAR (RACER)!"},
        {10, {}, "end-of-level sequence", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.savedChallenges);
        // Replaces the whole store, so counts and unlock keys from the case before do not leak in.
        // It has to come before the challenges and keys of this case are written.
        GameData::Main() = GameData{};
        CompleteChallenges(c.savedChallenges, kLevel);
        for (const std::string& key : c.granted) GameData::Main().SetInt(key, 1);
        calls.clear();
        // Adding the count gives each case its own scene name, such as 1_starter29, so no name is
        // registered twice.
        BuildLevel(std::string(kScene) + std::to_string(c.savedChallenges));
        InsideFinish();
        rt.RunFrames(2);
        EXPECT_EQ(end->decision, c.decision);
        EXPECT_EQ(end->unlockTitle, c.title);
        EXPECT_EQ(end->unlockText, c.text);
        const bool card = std::string(c.decision) == "unlock card";
        // Counts one entry instead of comparing the whole list, which also holds the achievements
        // report.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "finished: " + std::string(c.decision)), 1);
        // The record names an unlock only when a card was shown and stays empty for the level
        // panel.
        EXPECT_EQ(rt.FindService<SceneFlow>()->endOfLevel->unlockName, card ? end->unlockName : "");
    }
}

TEST_F(EndOfLevelTest, CountsRunsAndTheNoCrashStreak) {
    BuildLevel();
    std::vector<std::pair<int, double>> reports;
    end->reportRunsProgress = [&](int target, double percent) { reports.emplace_back(target, percent); };
    GameData& data = GameData::Main();
    // Starts one short of both thresholds: this call makes 500 runs and a streak of 50. 500 runs
    // are 100 percent of the 500 target and 50 percent of the 1000 target, hence the two reports.
    data.SetInt(StorageKeys::numRunsCompleted, 499);
    data.SetInt(StorageKeys::levelsCompletedWithoutCrashing, 49);
    end->UpdateAchievements();
    EXPECT_EQ(data.GetInt(StorageKeys::numRunsCompleted, 0), 500);
    const std::vector<std::pair<int, double>> expected = {{500, 100.0}, {1000, 50.0}};
    EXPECT_EQ(reports, expected);
    // This mark is kept per scene, and it is what stops the same level from adding to the streak a
    // second time.
    EXPECT_EQ(data.GetInt(StorageKeys::FinishedWithoutCrashing(kScene), 0), 1);
    EXPECT_EQ(data.GetInt(StorageKeys::levelsCompletedWithoutCrashing, 0), 50);
    EXPECT_EQ(data.GetInt(StorageKeys::zorvane_challenge_completed, 0), 1);

    // The same level again counts a run but not the streak; past 500 only the 1000-run report.
    data.SetInt(StorageKeys::zorvane_challenge_completed, 0);
    reports.clear();
    // Brings the count to 501. The streak stays at 50 because the level is already marked.
    end->UpdateAchievements();
    EXPECT_EQ(data.GetInt(StorageKeys::levelsCompletedWithoutCrashing, 0), 50);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, 1000);
}

TEST_F(EndOfLevelTest, TutorialsCountRunsButNotTheStreak) {
    // The scene name alone makes this a tutorial; the rest of the scene is built as for a level.
    BuildLevel("tutorial_2");
    EXPECT_TRUE(end->CheckIfTutorial());
    end->UpdateAchievements();
    EXPECT_EQ(GameData::Main().GetInt(StorageKeys::numRunsCompleted, 0), 1);
    EXPECT_EQ(GameData::Main().GetInt(StorageKeys::levelsCompletedWithoutCrashing, 0), 0);
}

TEST_F(EndOfLevelTest, CheckIfTutorialKnowsTheFiveTutorials) {
    // Takes both ends of the range and the first name past it. Since tutorial_6 must fail,
    // matching on the word tutorial would not be enough.
    for (const char* scene : {"tutorial_1", "tutorial_5", "tutorial_6", "1_starter", "Main Menu"}) {
        BuildLevel(scene);
        const std::string name = scene;
        EXPECT_EQ(end->CheckIfTutorial(), name == "tutorial_1" || name == "tutorial_5") << name;
    }
}

TEST_F(EndOfLevelTest, TheEndOfATutorialShowsItsPanelAndSaves) {
    BuildLevel("tutorial_1");
    // Called directly, without the finish volume. It waits its frames as a level does, but the
    // list shows no achievements report.
    end->EndOfTutorial();
    rt.RunFrames(2);
    const std::vector<std::string> expected = {"finished: end of tutorial"};
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(engine::FileIO::Exists(SavePath()));
}

TEST_F(EndOfLevelTest, TheEndOfATutorialStopsWhenPausedOrBlocked) {
    BuildLevel("tutorial_1");
    screen->overlay = true;
    // Under an overlay the call returns without setting the latch, so the later call can still
    // start the sequence.
    end->EndOfTutorial();
    EXPECT_FALSE(bike->hasFinishedLevel) << "ignored under an overlay";
    screen->overlay = false;
    end->EndOfTutorial();
    // The pause arrives after the sequence has started, so it is the check after the wait that has
    // to stop it, before the panel and before the save.
    manager->isPaused = true;
    rt.RunFrames(3);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(engine::FileIO::Exists(SavePath()));
}

}  // namespace
}  // namespace dirtline::testing
