// The tutorial scenes as the game builds them from their files: each lesson's parts, the
// pumping lesson's crash and chained cards, the trick lessons' sections, checkpoint, rail and
// log and finish on real rides, and one whole scripted run of the pumping tutorial through the
// game's command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "app/LaunchOptions.h"
#include "engine/platform/FileIO.h"
#include "engine/render/Screen.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "game/hud/UIController.h"
#include "game/progression/GameManager.h"
#include "game/riding/endOfLevelCollider.h"
#include "game/savedata/StorageKeys.h"
#include "game/tutorials/diveColliderController.h"
#include "game/tutorials/endOfTrickTutorialCollider.h"
#include "game/tutorials/endOfTutorialOneCollider.h"
#include "game/tutorials/pumpColliderController.h"
#include "game/tutorials/releaseColliderController.h"
#include "game/tutorials/releaseColliderController2.h"
#include "game/tutorials/trickTutorialController.h"
#include "game/tutorials/trickTutorialEndCollider.h"
#include "game/tutorials/trickTutorialStartCollider.h"
#include "game/tutorials/tutorialDismissButton.h"
#include "game/tutorials/tutorialOneController.h"
#include "tests/game/scenes/LevelSceneFixture.h"

namespace dirtline::testing {
namespace {

struct TutorialRun : LevelRun {
    GameManager* gm = nullptr;
    UIController* ui = nullptr;
    tutorialDismissButton* okay = nullptr;

    explicit TutorialRun(const std::string& scene, const std::function<void()>& before = {})
        : LevelRun(scene, [&before] {
              engine::Runtime::Current().CreateObject("GameManager")->AddComponent<GameManager>();
              if (before) before();
          }) {
        gm = GameManager::Instance;
        if (engine::GameObject* root = engine::GameObject::Find("UI Root")) ui = root->GetComponent<UIController>();
        okay = runtime.FindObjectOfType<tutorialDismissButton>(true);
    }
    bool ready() const { return ok() && gm && ui && okay; }
    template <class T> T* lesson() const {
        engine::GameObject* level = engine::GameObject::Find("Level");
        return level ? level->GetComponent<T>() : nullptr;
    }
    // Waits for a card to come up and wait for its okay button.
    bool WaitForCard(int maxFrames = 120) {
        return RunUntil([&] { return gm->isPaused && cardIn(); }, maxFrames);
    }
    // The card has slid in to where it is read.
    bool cardIn() const {
        return ui->tutorialObject && std::abs(ui->tutorialObject->transform().localPosition().y - 20.0f) < 0.5f;
    }
    // Presses the card's okay button and lets the card go.
    void Okay() {
        auto* root = engine::GameObject::Find("UI Root")->GetComponent<engine::UIRoot>();
        const glm::vec2 at = root->WorldToScreen(okay->transform().position());
        Send(engine::InputEvent::TouchAt(1, engine::InputEvent::TouchDown, at));
        Frames(2);
        Send(engine::InputEvent::TouchAt(1, engine::InputEvent::TouchUp, at));
        Frames(30);
    }
    // Rides on, pumping on the ground whenever slower than speed, until the bike passes x, a
    // crash, or a card pausing the game.
    bool RideOn(float targetX, float speed, int maxFrames = 60 * 20) {
        bool pumping = false;
        RunUntil(
            [&] {
                const bool want = body->velocity.x < speed && anyWheelDown();
                if (want != pumping) Pump(want);
                pumping = want;
                return x() >= targetX || state->hasCrashed || gm->isPaused;
            },
            maxFrames);
        if (pumping) Pump(false);
        Frames(1);
        return x() >= targetX && !state->hasCrashed;
    }
    std::string topText() const { return ui->topTextLabel ? ui->topTextLabel->text : std::string(); }
};

TEST(TutorialScenes, EveryTutorialIsALevelWithItsLessonAndItsOwnFinish) {
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE("tutorial_" + std::to_string(n));
        TutorialRun run("tutorial_" + std::to_string(n));
        ASSERT_TRUE(run.ready());
        EXPECT_TRUE(run.runtime.FindObjectsOfType<endOfLevelCollider>().empty()) << "the level finish is replaced";
        if (n == 1) {
            ASSERT_TRUE(run.lesson<tutorialOneController>());
            EXPECT_EQ(run.runtime.FindObjectsOfType<endOfTutorialOneCollider>().size(), 1u);
            EXPECT_FALSE(run.runtime.FindObjectsOfType<pumpColliderController>().empty());
            EXPECT_EQ(run.runtime.FindObjectsOfType<releaseColliderController>().size(), 1u);
            EXPECT_FALSE(run.runtime.FindObjectsOfType<releaseColliderController2>().empty());
            EXPECT_FALSE(run.runtime.FindObjectsOfType<diveColliderController>().empty());
        } else {
            auto* lesson = run.lesson<trickTutorialController>();
            ASSERT_TRUE(lesson);
            EXPECT_EQ(lesson->sprite1name, "tut_" + std::to_string(n) + "_1");
            EXPECT_NE(lesson->trick1id, lesson->trick2id);
            EXPECT_FALSE(lesson->trick1crashtext.empty());
            EXPECT_EQ(run.runtime.FindObjectsOfType<endOfTrickTutorialCollider>().size(), 1u);
            EXPECT_EQ(run.runtime.FindObjectsOfType<trickTutorialStartCollider>().size(), 1u);
            EXPECT_FALSE(run.runtime.FindObjectsOfType<trickTutorialEndCollider>().empty());
            EXPECT_EQ(lesson->shouldSwitchLevelObjects, n == 5);
        }
        // The lesson opens with its first card, and the game waits for it.
        ASSERT_TRUE(run.WaitForCard());
        const std::string first = "tut_" + std::to_string(n) + "_1";
        if (n == 1) EXPECT_EQ(run.lesson<tutorialOneController>()->shownSprite, first);
        else EXPECT_EQ(run.lesson<trickTutorialController>()->shownSprite, first);
        EXPECT_EQ(engine::Time::timeScale, 0.0f);
    }
}

// Drop-in with pump held until the start push is done and the bike rides.
void DropIn(TutorialRun& run) {
    ASSERT_TRUE(run.WaitForCard());
    run.Pump(true);  // held through the okay press, as the card asks
    run.Okay();
    ASSERT_TRUE(run.RunUntil([&] { return run.state->isActive && !run.state->isPedalling && run.x() > 1.0f; }, 240));
}

TEST(PumpingTutorial, LettingGoOfPumpOnTheDropInCrashesUnlessAPanelIsUp) {
    for (bool panelUp : {false, true}) {
        SCOPED_TRACE(panelUp ? "pause panel up" : "riding");
        TutorialRun run("tutorial_1");
        ASSERT_TRUE(run.ready());
        DropIn(run);
        ASSERT_FALSE(run.state->hasCrashed);
        if (panelUp) run.ui->overlayActive = true;
        run.Pump(false);
        run.Frames(3);
        EXPECT_EQ(run.state->hasCrashed, !panelUp);
        if (!panelUp) {
            EXPECT_FALSE(run.gm->inGameButtonsEnabled);
            EXPECT_TRUE(run.RunUntil([&] { return run.topText() == "Too soon! keep holding 'pump'."; }, 300)) << run.topText();
            EXPECT_EQ(run.ui->topTextLabel->color, UIController::orange);
        }
    }
}

TEST(PumpingTutorial, TheReleaseLessonChainsThreeCardsAndARestartStartsOver) {
    TutorialRun run("tutorial_1");
    ASSERT_TRUE(run.ready());
    auto* lesson = run.lesson<tutorialOneController>();
    DropIn(run);
    // Pump held down the drop-in; the first up slope brings the release lesson.
    ASSERT_TRUE(run.WaitForCard(240));
    ASSERT_FALSE(run.state->hasCrashed);
    const float stoppedAt = run.x();
    for (const char* card : {"tut_1_2", "tut_1_3", "tut_1_4"}) {
        ASSERT_TRUE(run.WaitForCard()) << card;
        EXPECT_EQ(lesson->shownSprite, card);
        EXPECT_NEAR(run.x(), stoppedAt, 0.01f) << "no riding between the three cards";
        if (std::string(card) == "tut_1_4") run.Pump(false);  // let go, as the lesson says
        run.Okay();
    }
    EXPECT_TRUE(lesson->allReleaseMessagesShown);
    EXPECT_TRUE(lesson->releasePumpMessageShown);
    // Play goes on; coming down the roller without pump brings the reminder, not a crash.
    ASSERT_TRUE(run.WaitForCard(240));
    EXPECT_GT(run.x(), stoppedAt + 1.0f);
    EXPECT_FALSE(run.state->hasCrashed);
    EXPECT_EQ(lesson->shownSprite, "tut_1_6");
    run.Pump(true);
    run.Okay();
    // A reminder whose moment passed (pump pressed in the same frame) is dropped, not kept to
    // pop up at some later let-go of pump.
    auto* reminder = run.runtime.FindObjectsOfType<pumpColliderController>().back();
    lesson->ChangeTutorialText(static_cast<int32_t>(TutorialMessage::releasePump));
    reminder->shouldDisplayMessageTwo = true;
    run.Frames(1);
    EXPECT_FALSE(reminder->shouldDisplayMessageTwo);
    EXPECT_NE(lesson->shownSprite, "tut_1_6");
    run.Frames(20);
    EXPECT_FALSE(run.state->hasCrashed) << "pump held down the roller after the reminder";

    run.Restart();
    ASSERT_TRUE(run.WaitForCard());
    EXPECT_EQ(lesson->shownSprite, "tut_1_1");
    EXPECT_EQ(lesson->releaseMessagesShown, 0);
    EXPECT_FALSE(lesson->allReleaseMessagesShown) << "the release lesson runs again after a restart";
}

TEST(PumpingTutorial, AScriptedRideThroughTheCommandLineFinishesAndRecordsTheTutorial) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("dirtline-tutorial-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A rider who does what the cards say: pump going down, let go going up, tap each card's
    // okay. The ride is recorded as a script, so it follows whatever the physics does today.
    // Its taps are made on the screen the command line's run will lay out (a game run earlier in
    // this program may have left another).
    const LaunchOptions defaults;
    engine::Screen::SetResolution(0, 0, false);
    engine::Screen::SetWindowSize(defaults.windowWidth, defaults.windowHeight);
    {
        TutorialRun run("tutorial_1");
        ASSERT_TRUE(run.ready());
        run.runtime.Service<engine::InputSystem>().StartRecording((dir / "script.txt").string());
        bool pumping = false;
        const auto setPump = [&](bool want) {
            if (want != pumping) run.Pump(want);
            pumping = want;
        };
        setPump(true);
        for (int frame = 0; frame < 60 * 40 && !run.state->hasFinishedLevel && !run.state->hasCrashed; ++frame) {
            if (run.gm->isPaused && run.cardIn()) {
                run.Okay();
                continue;
            }
            // Pumps from a little before the top of each roller: a rider who waits for the climb
            // to stop entirely is one pump short after a landing a tenth of a m/s softer.
            const bool goingDown = run.body->velocity.y < 0.8f;
            setPump(!run.state->isActive || (goingDown && run.anyWheelDown()) || (pumping && !run.anyWheelDown()));
            run.Frames(1);
        }
        ASSERT_TRUE(run.state->hasFinishedLevel) << "the rider reached x " << run.x() << ": " << run.topText();
        ASSERT_TRUE(run.runtime.Service<engine::InputSystem>().SaveRecording());
    }
    LaunchOptions o;
    o.headless = true;
    o.dataDir = (dir / "data").string();
    o.level = "tutorial_1";
    o.inputFile = (dir / "script.txt").string();
    o.reportFile = (dir / "report.json").string();
    o.frames = 60 * 45;
    ASSERT_EQ(RunGame(o), 0);
    const auto report = nlohmann::json::parse(*engine::FileIO::ReadWholeFile(o.reportFile));
    EXPECT_EQ(report["scene"], "tutorial_1");
    EXPECT_TRUE(report["player"]["hasFinishedLevel"].get<bool>());
    EXPECT_EQ(report["player"]["crashes"], 0);
    bool finished = false;
    for (const auto& e : report["events"]) finished = finished || e["kind"] == "finish";
    EXPECT_TRUE(finished);
    const auto save = engine::FileIO::ReadWholeFile((dir / "data" / "Save.sav").string());
    ASSERT_TRUE(save) << "the end of the tutorial saves the game data";
    EXPECT_EQ(nlohmann::json::parse(*save)["IntValues"]["Tutorial 1"], 1);
    fs::remove_all(dir);
}

// Shows the cards before an attempt and sets the challenge.
void TakeChallenge(TutorialRun& run, const char* intro, const char* challenge) {
    auto* lesson = run.lesson<trickTutorialController>();
    ASSERT_TRUE(run.WaitForCard());
    EXPECT_EQ(lesson->shownSprite, intro);
    run.Okay();
    ASSERT_TRUE(run.WaitForCard()) << "the challenge follows the introduction";
    EXPECT_EQ(lesson->shownSprite, challenge);
    EXPECT_TRUE(lesson->challengeSet);
    run.Okay();
    EXPECT_FALSE(run.gm->isPaused) << "dismissing the challenge starts play";
}

TEST(TrickTutorial, ASimpleTrickPassesTheFirstSectionAndTheCheckpointHoldsThroughAFailure) {
    TutorialRun run("tutorial_3");
    ASSERT_TRUE(run.ready());
    auto* lesson = run.lesson<trickTutorialController>();
    TakeChallenge(run, "tut_3_1", "tut_3_2");
    EXPECT_EQ(lesson->targetTrickID, 15);

    // A table: the trick key for "up" held in the air off the kicker.
    run.StartRun();
    ASSERT_TRUE(run.RideOn(27.0f, 11.0f));
    ASSERT_TRUE(run.RunUntil([&] { return run.state->canTrick; }, 60));
    run.Send(engine::InputEvent::Key("s", true));
    run.Frames(3);
    run.Send(engine::InputEvent::Key("s", false));
    ASSERT_TRUE(run.RunUntil([&] { return run.gm->isPaused || run.state->hasCrashed; }, 300));
    ASSERT_FALSE(run.state->hasCrashed) << run.topText() << " at " << run.x();
    EXPECT_EQ(lesson->shownSprite, "tut_3_3") << "the table passed the first challenge";
    EXPECT_TRUE(lesson->checkpointReached);
    EXPECT_FALSE(run.okay->okayButtonShouldDismiss) << "the okay button moves on to the next section";

    run.Okay();
    EXPECT_FALSE(run.state->isActive) << "back at the start for the second section";
    TakeChallenge(run, "tut_3_4", "tut_3_5");
    EXPECT_EQ(lesson->targetTrickID, 24);

    // No trick at all: the end of the jump crashes the bike with the lesson's hint.
    run.StartRun();
    ASSERT_TRUE(run.RideOn(27.0f, 11.0f));
    ASSERT_TRUE(run.RunUntil([&] { return run.state->hasCrashed; }, 300));
    EXPECT_GT(run.x(), 45.0f) << "at the end of the jump, not on the landing";
    EXPECT_TRUE(run.RunUntil([&] { return run.topText() == lesson->trick2crashtext; }, 300)) << run.topText();

    // The crash panel's restart.
    ASSERT_TRUE(run.RunUntil([&] { return run.ui->overlayActive; }, 120));
    engine::GameObject::Find("restartTutorialButton")->SendMessage("OnClick");
    run.Frames(2);
    EXPECT_FALSE(run.state->isActive);
    TakeChallenge(run, "tut_3_4", "tut_3_5");  // the checkpoint survives the restart

    // The barspin reported on this attempt passes; the finish then records the tutorial.
    run.StartRun();
    ASSERT_TRUE(run.RideOn(27.0f, 11.0f));
    engine::GameObject::Find("Level")->SendMessage("ReportTrick", 24);
    ASSERT_TRUE(run.RunUntil([&] { return run.gm->isPaused || run.state->hasCrashed; }, 300));
    EXPECT_EQ(lesson->shownSprite, "tut_3_6");
    run.Okay();
    ASSERT_TRUE(run.RunUntil([&] { return run.state->hasFinishedLevel || run.state->hasCrashed; }, 60 * 15));
    EXPECT_FALSE(run.state->hasCrashed);
    run.Frames(10);
    EXPECT_EQ(GameData::Main().GetInt(StorageKeys::Tutorial(3), 0), 1);
    EXPECT_EQ(lesson->shownSprite, "tut_3_7");
    EXPECT_FALSE(lesson->checkpointReached);
}

TEST(TrickTutorial, TheLastTutorialGrindsTheRailThenManualsTheLogAndClosesWithTheRightCard) {
    for (bool othersDone : {false, true}) {
        SCOPED_TRACE(othersDone ? "tutorials 1 to 4 done" : "first tutorial played");
        TutorialRun run("tutorial_5", [othersDone] {
            for (int n = 1; n <= 4 && othersDone; ++n) GameData::Main().SetInt(StorageKeys::Tutorial(n), 1);
        });
        ASSERT_TRUE(run.ready());
        auto* lesson = run.lesson<trickTutorialController>();
        TakeChallenge(run, "tut_5_1", "tut_5_2");
        ASSERT_TRUE(engine::GameObject::Find("tutorial_rail"));

        // Off the small kicker onto the rail: a 50-50.
        run.StartRun();
        run.RideOn(60.0f, 11.0f);
        ASSERT_FALSE(run.state->hasCrashed);
        EXPECT_EQ(lesson->shownSprite, "tut_5_3") << "the grind passed the first challenge";
        run.Okay();

        TakeChallenge(run, "tut_5_4", "tut_5_5");
        run.Frames(1);
        EXPECT_FALSE(engine::GameObject::Find("tutorial_rail")) << "the rail makes way for the log";
        EXPECT_TRUE(engine::GameObject::Find("tutorial_log"));

        run.StartRun();
        ASSERT_TRUE(run.RideOn(25.0f, 11.0f));
        engine::GameObject::Find("Level")->SendMessage("ReportTrick", 9);
        ASSERT_TRUE(run.RunUntil([&] { return run.gm->isPaused || run.state->hasCrashed; }, 300));
        EXPECT_EQ(lesson->shownSprite, "tut_5_6");
        run.Okay();
        ASSERT_TRUE(run.RunUntil([&] { return run.state->hasFinishedLevel || run.state->hasCrashed; }, 60 * 15));
        run.Frames(10);
        EXPECT_EQ(GameData::Main().GetInt(StorageKeys::Tutorial(5), 0), 1);
        EXPECT_EQ(lesson->shownSprite, othersDone ? "tut_5_7" : "tut_5_8");
    }
}

}  // namespace
}  // namespace dirtline::testing
