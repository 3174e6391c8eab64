// The gameplay controls on their own: a player object with the input manager and the bike
// state, fed scripted input frames; and the level's other buttons with the game manager and
// the on-screen kit but no in-level screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/input/VirtualButton.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIButton.h"
#include "game/controls/DisableInputForTime.h"
#include "game/controls/inputManager.h"
#include "game/progression/GameManager.h"
#include "game/riding/bikeState.h"
#include "game/savedata/GameData.h"

namespace dirtline {
namespace {

// Feeds scripted input to the input manager and checks the controls and requests it derives from
// it. Input goes through the runtime's input system and is seen when the next frame runs, so tests
// send an event, run frames and then read the flags. Waits are counted in frames of a sixtieth of
// a second, chosen to fall just before or just after a timer ends. The first group has only a
// player object; the second adds the game manager and the on-screen buttons, and checks restarts,
// switching the controls off and on, and leaving the level.
struct Controls : ::testing::Test {
    engine::Runtime runtime;
    inputManager* input = nullptr;
    bikeState* state = nullptr;

    // Each test calls this itself, because the unlock has to be saved before the scene creates the
    // input manager.
    void Build(bool boostRacerUnlocked) {
        engine::Time::Reset();
        // The saved values are reached through a static and outlive a test, so what an earlier one
        // stored is removed first.
        GameData::Main().IntValues.clear();
        GameData::Main().SetInt("boostRacerUnlock", boostRacerUnlocked ? 1 : 0);
        auto& bindings = runtime.Service<engine::InputSystem>().bindings;
        // Replaces the bindings with empty ones, so these controls move only through the events a
        // test injects.
        for (const char* b : {"Pump", "Restart", "JoypadTrickModifier"}) bindings.buttons[b] = {};
        for (const char* a : {"Rotate", "360"}) bindings.axes[a] = {};
        runtime.RegisterScene("controls", [this](engine::Runtime& rt) {
            engine::GameObject* player = rt.CreateObject("2. Player");
            state = player->AddComponent<bikeState>();
            input = player->AddComponent<inputManager>();
        });
        runtime.LoadSceneNow("controls");
        runtime.RunFrames(1);
    }
    void TearDown() override { runtime.Shutdown(); }
    void Send(engine::InputEvent e) { runtime.Service<engine::InputSystem>().Inject(std::move(e)); }
    // The tilt stays at the sent value until another is sent, so running more frames afterwards
    // means holding the device there.
    void Tilt(float x, int frames = 1) {
        Send(engine::InputEvent::Tilt(x));
        runtime.RunFrames(frames);
    }
};

TEST_F(Controls, ASharpTiltFromLevelAsksForARacerOnceForAQuarterSecond) {
    Build(true);
    Tilt(0.5f);
    EXPECT_TRUE(input->shouldRacer);
    EXPECT_FALSE(input->shouldBoost);
    // 0.25 s is 15 frames; the sixteenth leaves room for rounding.
    runtime.RunFrames(16);
    EXPECT_FALSE(input->shouldRacer) << "a request lives 0.25 s";
    runtime.RunFrames(30);
    EXPECT_FALSE(input->shouldRacer) << "holding the tilt asks for nothing more";
    // Passing through level arms the request again. Without this step the tilt would still count
    // as held.
    Tilt(0.0f);
    Tilt(0.5f);
    EXPECT_TRUE(input->shouldRacer) << "back through level and out again asks again";
}

// The racer that replaces an open boost window gets its own full quarter second: the boost's
// timer, had it been left running, would close it 0.1 s after it opened.
TEST_F(Controls, TiltingRightDuringABoostWindowTurnsItIntoAFullRacer) {
    Build(true);
    // The first round opens a boost and replaces it with a racer, the second does the reverse, so
    // each check compares a flag with the sign of the tilt.
    for (float tilt : {0.5f, -0.5f}) {
        SCOPED_TRACE(tilt);
        // Half a second at level lets the previous round's window run out and arms the next
        // request.
        Tilt(0.0f, 30);
        Tilt(-tilt);
        EXPECT_EQ(input->shouldBoost, tilt > 0.0f);
        // These 8 frames and the one of the next tilt make 0.15 s, which leaves 0.1 s of the first
        // window.
        Tilt(0.0f, 8);
        Tilt(tilt);
        EXPECT_EQ(input->shouldRacer, tilt > 0.0f);
        EXPECT_EQ(input->shouldBoost, tilt < 0.0f);
        // The first window's timer would have run out after about 6 of these 11 frames.
        runtime.RunFrames(11);  // 0.18 s into the new window, past the old one's end
        EXPECT_TRUE(input->shouldRacer || input->shouldBoost) << "the new request still lives";
        // 17 frames in all, or 0.28 s, just past the new window's own end.
        runtime.RunFrames(6);
        EXPECT_FALSE(input->shouldRacer || input->shouldBoost) << "and ends after its own 0.25 s";
    }
}

TEST_F(Controls, TheThresholdsAreAsymmetric) {
    Build(true);
    Tilt(-0.42f);
    EXPECT_TRUE(input->shouldBoost) << "left needs only -0.4";
    // Closes the open boost at once, so nothing of it is left when the right side is tried.
    input->CancelBoostRacer();
    Tilt(0.0f);
    Tilt(0.44f);
    EXPECT_FALSE(input->shouldRacer) << "right needs more than 0.45";
    // The lean follows the tilt itself, whether or not the tilt was sharp enough for a request.
    EXPECT_FLOAT_EQ(input->leanCtrl, 0.44f);
}

TEST_F(Controls, LockedBoostAndRacerAskForNothing) {
    Build(false);
    // 0.6 is past the thresholds of both sides, so only the lock can be the reason that nothing is
    // asked for.
    Tilt(0.6f);
    EXPECT_FALSE(input->shouldRacer);
    Tilt(0.0f);
    Tilt(-0.6f);
    EXPECT_FALSE(input->shouldBoost);
}

// No tilt is sent here, so the axis supplies the lean. Its 0.5 arrives as 0.55, a tenth larger.
TEST_F(Controls, WithTheDeviceFlatTheLeanComesFromTheRotateAxis) {
    Build(false);
    Send(engine::InputEvent::SetAxis("Rotate", 0.5f));
    runtime.RunFrames(1);
    EXPECT_FLOAT_EQ(input->leanCtrl, 0.55f);
}

TEST_F(Controls, ThePumpCountsAsHeldAfterSixTenthsOnTheGroundButNotFromTheAir) {
    Build(false);
    Send(engine::InputEvent::Press("Pump"));
    runtime.RunFrames(1);
    EXPECT_TRUE(input->pumpCtrl);
    // 31 frames since the press, about 0.52 s, are still short of 0.6 s; the 10 below bring it to
    // 0.68 s.
    runtime.RunFrames(30);
    EXPECT_FALSE(input->pumpHeldForTime);
    runtime.RunFrames(10);
    EXPECT_TRUE(input->pumpHeldForTime);
    Send(engine::InputEvent::Release("Pump"));
    runtime.RunFrames(1);
    EXPECT_FALSE(input->pumpCtrl) << "the pump follows the button at once";
    EXPECT_FALSE(input->pumpHeldForTime);

    // There is no bike in this scene to set these flags, so the test does. Both wheels off the
    // ground is what counts as being in the air.
    state->fwInAir = state->bwInAir = true;
    Send(engine::InputEvent::Press("Pump"));
    // A full second, well past the 0.6 s that would count on the ground.
    runtime.RunFrames(60);
    EXPECT_TRUE(input->pumpCtrl);
    EXPECT_FALSE(input->pumpHeldForTime) << "a press in the air never starts the count";
}

TEST_F(Controls, LeavingTheGroundBeforeTheCountEndsCancelsIt) {
    Build(false);
    Send(engine::InputEvent::Press("Pump"));
    // A third of a second: the count is under way but not finished when the wheels leave the
    // ground.
    runtime.RunFrames(20);
    state->fwInAir = state->bwInAir = true;
    runtime.RunFrames(40);
    EXPECT_FALSE(input->pumpHeldForTime);
    // The count itself has stopped; it is not merely being ignored while the bike is in the air.
    EXPECT_FALSE(input->pumpHeldCountRunning());
}

// --- The level's other buttons ---

// Runs a call once, inside the next frame's update (where a click arrives).
struct InFrame : engine::Component {
    std::function<void()> call;
    void Update() override {
        if (!call) return;
        // Taken out and cleared before it runs, so it cannot run twice and may itself set a new
        // call. The explicit nullptr is needed because a moved-from std::function may still hold
        // something.
        auto once = std::move(call);
        call = nullptr;
        once();
    }
};

// A level without its screen: the game manager, the player and the on-screen kit, each
// button with its touch area; "Loading Scene" notes the level it was asked to load.
struct Buttons : ::testing::Test {
    engine::Runtime runtime;
    GameManager* gm = nullptr;
    inputManager* input = nullptr;
    bikeState* state = nullptr;
    std::vector<engine::VirtualButton*> kit;
    engine::VirtualJoystick* stick = nullptr;
    int loadingScenes = 0;
    // Copied while the loading scene is being built, so it shows the level that was set by the
    // time of the load.
    std::string loadedFor;

    void SetUp() override {
        // Time is static and some tests stop it, so every test here starts by putting it back.
        engine::Time::Reset();
        GameData::Main().IntValues.clear();
        auto& bindings = runtime.Service<engine::InputSystem>().bindings;
        for (const char* b : {"Pump", "Restart", "JoypadTrickModifier"}) bindings.buttons[b] = {};
        for (const char* a : {"Rotate", "360"}) bindings.axes[a] = {};
        // Made outside the level scene, because the tests load that scene again and go on using
        // the same manager.
        gm = runtime.CreateObject("GameManager")->AddComponent<GameManager>();
        gm->gameObject().AddComponent<InFrame>();
        runtime.RegisterScene("level", [this](engine::Runtime& rt) {
            // The scene can be loaded more than once in a test; the old pointers belong to the
            // previous load and must go first.
            kit.clear();
            engine::GameObject* screen = rt.CreateObject("In Game UI Panel");
            for (const char* name : {"Pump button", "Spin button", "Restart button", "Record button top", "Help Button",
                                     "Pause button", "Alt trick Button"}) {
                engine::GameObject* o = rt.CreateObject(name, &screen->transform());
                auto* b = o->AddComponent<engine::VirtualButton>();
                // A plain component stands for the touch area: only its enabled flag matters to
                // these tests.
                b->hitArea = rt.CreateObject("Sprite", &o->transform())->AddComponent<engine::Component>();
                kit.push_back(b);
            }
            engine::GameObject* j = rt.CreateObject("Joystick", &screen->transform());
            stick = j->AddComponent<engine::VirtualJoystick>();
            stick->hitArea = rt.CreateObject("Sprite", &j->transform())->AddComponent<engine::Component>();
            engine::GameObject* player = rt.CreateObject("2. Player");
            state = player->AddComponent<bikeState>();
            input = player->AddComponent<inputManager>();
        });
        runtime.RegisterScene("Loading Scene", [this](engine::Runtime&) {
            ++loadingScenes;
            // The question mark shows up in a failed comparison if no game manager is left when
            // the loading scene is built.
            loadedFor = GameManager::Instance ? GameManager::Instance->levelToLoad : "?";
        });
        runtime.LoadSceneNow("level");
        runtime.RunFrames(1);
    }
    void TearDown() override { runtime.Shutdown(); }
    void Send(engine::InputEvent e) { runtime.Service<engine::InputSystem>().Inject(std::move(e)); }
    // With all controls on this is 8: the seven buttons and the stick.
    int liveTouchAreas() const {
        int n = stick->hitArea->enabled() ? 1 : 0;
        for (auto* b : kit) n += b->hitArea->enabled() ? 1 : 0;
        return n;
    }
    bool small(const char* which) const { return engine::GameObject::Find(which)->GetComponent<engine::VirtualButton>()->hitArea->enabled(); }
    // Leaves things as an open pause panel does. Time and the flag are set separately, so a
    // handler has to undo both.
    void Paused() {
        engine::Time::timeScale = 0.0f;
        gm->isPaused = true;
    }
};

TEST_F(Buttons, HoldingTheRestartKeyRaisesOneRestartAndMustBeLetGoToRaiseAnother) {
    Send(engine::InputEvent::Press("Restart"));
    runtime.RunFrames(1);
    EXPECT_TRUE(input->restartCtrl);
    // Reading the request also clears it, so one press gives the bike one restart. restartCtrl, by
    // contrast, stays on while the key is held.
    EXPECT_TRUE(input->TakeRestartRequest());
    EXPECT_FALSE(input->TakeRestartRequest()) << "taken once";
    runtime.RunFrames(20);
    EXPECT_TRUE(input->restartCtrl) << "held";
    EXPECT_FALSE(input->TakeRestartRequest()) << "holding does not restart again";
    // The key must be seen up for a frame, or the next press would look like the same one held on.
    Send(engine::InputEvent::Release("Restart"));
    runtime.RunFrames(1);
    EXPECT_FALSE(input->restartCtrl);
    Send(engine::InputEvent::Press("Restart"));
    runtime.RunFrames(1);
    EXPECT_TRUE(input->TakeRestartRequest());
    Send(engine::InputEvent::Release("Restart"));
    runtime.RunFrames(1);

    // The key was let go just before, so the press below is a new one and only the finished level
    // can stop it.
    state->hasFinishedLevel = true;
    Send(engine::InputEvent::Press("Restart"));
    runtime.RunFrames(1);
    EXPECT_FALSE(input->restartCtrl) << "no restart over the finish";
    EXPECT_FALSE(input->TakeRestartRequest());
}

// A panel's restart comes between two updates of the controls: the next update lets go of
// restartCtrl (no control is held), but the request waits for the bike.
TEST_F(Buttons, APanelRestartOutlivesTheNextUpdateOfTheControls) {
    Paused();
    // Set by hand to show that the restart clears controls that were on.
    input->pumpCtrl = true;
    input->RestartButtonPressed();
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(gm->isPaused);
    EXPECT_TRUE(input->restartCtrl);
    EXPECT_FALSE(input->pumpCtrl) << "the inputs are reset";
    runtime.RunFrames(1);
    // No key is held, so the update turns this flag off; a request kept only here would be lost
    // before the bike could take it.
    EXPECT_FALSE(input->restartCtrl);
    EXPECT_TRUE(input->TakeRestartRequest());
    EXPECT_FALSE(input->TakeRestartRequest());

    // Both tutorial restarts have to behave like the ordinary one: time runs again, the pause ends
    // and the request waits, here across two updates.
    for (auto handler : {&inputManager::RestartTutorialButtonPressed, &inputManager::TutorialResetToNextSectionButtonPressed}) {
        Paused();
        (input->*handler)();
        EXPECT_EQ(engine::Time::timeScale, 1.0f);
        EXPECT_FALSE(gm->isPaused);
        runtime.RunFrames(2);
        EXPECT_TRUE(input->TakeRestartRequest());
    }
    // Three more panel buttons in a row. The last request was taken above, so one found after them
    // would have to come from them.
    input->ResumeButtonPressed();
    input->ReplayButtonPressed();
    input->RecordButtonPressed();
    EXPECT_FALSE(input->TakeRestartRequest()) << "only the restarts restart";
}

TEST_F(Buttons, SwitchingTheControlsOffAndOnGoesByItsTimers) {
    ASSERT_EQ(liveTouchAreas(), 8);
    input->DisableButtonsWithAlphaTween();
    EXPECT_FALSE(gm->inGameButtonsEnabled);
    // These three go in the call itself, with no frame run, while the pump and the others wait for
    // the next frame.
    EXPECT_FALSE(small("Pause button") || small("Restart button") || small("Help Button")) << "the small buttons at once";
    EXPECT_TRUE(small("Pump button"));
    runtime.RunFrames(1);
    EXPECT_EQ(liveTouchAreas(), 0) << "the rest a frame later";

    input->enableButtons();
    EXPECT_TRUE(gm->inGameButtonsEnabled);
    // A tenth of a second is 6 frames: after 5 nothing is live, after 7 everything is.
    runtime.RunFrames(5);
    EXPECT_EQ(liveTouchAreas(), 0) << "the touch areas wait a tenth of a second";
    runtime.RunFrames(2);
    EXPECT_EQ(liveTouchAreas(), 8);

    // A delayed enable counts the controls live at once and brings them back after its wait,
    input->DisableButtonsAndAlphaImmediate();
    runtime.RunFrames(1);
    // The flag says enabled straight away, but the touch areas follow only after the delay and the
    // usual tenth of a second: 0.25 s, or 15 frames. The checks come at 9 and 17.
    input->enableButtonsWithDelay(0.15f);
    EXPECT_TRUE(gm->inGameButtonsEnabled);
    runtime.RunFrames(9);
    EXPECT_EQ(liveTouchAreas(), 0);
    runtime.RunFrames(8);
    EXPECT_EQ(liveTouchAreas(), 8);
    // unless the controls are switched off while it waits: then they stay off.
    input->DisableButtonsAndAlphaImmediate();
    runtime.RunFrames(1);
    input->enableButtonsWithDelay(0.15f);
    // 0.05 s into the 0.15 s wait, so the switch-off below meets an enable that has not come due.
    runtime.RunFrames(3);
    input->DisableButtonsWithAlphaTween();
    // A full second, far beyond the time at which the cancelled enable would have brought the
    // controls back.
    runtime.RunFrames(60);
    EXPECT_EQ(liveTouchAreas(), 0);
    EXPECT_FALSE(gm->inGameButtonsEnabled);
    // Nor does an enable already counting its tenth of a second survive a switch-off.
    input->enableButtons();
    // Two of the six frames have passed: this enable is past any delay and only its last timer is
    // left to cancel.
    runtime.RunFrames(2);
    input->DisableButtonsWithAlphaTween();
    runtime.RunFrames(30);
    EXPECT_EQ(liveTouchAreas(), 0);
}

TEST_F(Buttons, LeavingTheLevelLoadsThroughTheLoadingSceneWithTimeRunning) {
    struct Case {
        const char* name;
        // Holds a pointer to a member function, which std::function calls on the input manager
        // passed in.
        std::function<void(inputManager&)> press;
        std::string currentScene;
        std::string expected;
    };
    // The numbered tutorials lead to the next number. After the last one there is no next level,
    // so levelToLoad keeps what it had, though the loading scene is still loaded.
    const std::vector<Case> cases = {
        {"level select", &inputManager::LevelSelectButtonPressed, "3_dunes", "Level Select 3"},
        {"main menu", &inputManager::MainMenuButtonPressed, "3_dunes", "Main Menu"},
        {"skip tutorial 1", &inputManager::SkipTutorialButtonPressed, "tutorial_1", "tutorial_2"},
        {"next tutorial 4", &inputManager::NextTutorialButtonPressed, "tutorial_4", "tutorial_5"},
        {"next after the last tutorial", &inputManager::NextTutorialButtonPressed, "tutorial_5", "unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadingScenes = 0;
        runtime.LoadSceneNow("level");
        runtime.RunFrames(1);
        gm->CurrentScene = c.currentScene;
        gm->PreviousScene = "Level Select 3";
        // A marker that no handler writes, so the last case can show that the value was left
        // alone.
        gm->levelToLoad = "unchanged";
        gm->tutorialDisplayInProgress = true;
        Paused();
        // A pump held on the ground has its count running.
        Send(engine::InputEvent::Press("Pump"));
        runtime.RunFrames(2);
        ASSERT_TRUE(input->pumpHeldCountRunning());
        // These start with the values that would fail, so a handler that never ran cannot pass.
        float timeScale = 0.0f;
        bool paused = true, timerRunning = true, loadedAtOnce = true;
        // The handler runs inside a frame, as a real click would, and its effects are noted right
        // after it returns, before the load at the frame's end replaces the level and its input
        // manager.
        gm->GetComponent<InFrame>()->call = [&] {
            c.press(*input);
            timeScale = engine::Time::timeScale;
            paused = gm->isPaused;
            timerRunning = input->IsSequenceRunning("PumpHeldForTimeTimer");
            loadedAtOnce = loadingScenes > 0;
        };
        runtime.RunFrames(1);
        EXPECT_EQ(timeScale, 1.0f);
        EXPECT_FALSE(paused);
        // True when the name starts with the prefix. The tutorial cases are checked for the
        // display flag, the others for the cancelled pump timer.
        if (c.currentScene.rfind("tutorial_", 0) == 0) {
            EXPECT_FALSE(gm->tutorialDisplayInProgress);
        } else {
            EXPECT_FALSE(timerRunning) << "the timers are cancelled";
        }
        EXPECT_FALSE(loadedAtOnce) << "the load waits for the frame's end";
        EXPECT_EQ(loadingScenes, 1);
        EXPECT_EQ(loadedFor, c.expected);
        // Lets go of the pump, so that the next case's press starts a new count.
        Send(engine::InputEvent::Release("Pump"));
    }
}

TEST_F(Buttons, NextLevelTakesTheFollowingLevelOfTheWorldBeingPlayed) {
    auto record = [](const std::string& file) {
        auto r = std::make_shared<LevelChallenge>();
        r->levelFileName = file;
        return r;
    };
    gm->challengeDictionary.Clear();
    gm->challengeDictionary.Add("5-1", record("5_first"));
    gm->challengeDictionary.Add("5-2", record("5_second"));
    gm->difficulty5_Challenges = {"5-1", "5-2"};
    // Another world's list, which must not be picked.
    gm->difficulty2_Challenges = {"2-1"};
    gm->difficultyToLoad = 7;  // any value past four plays world five
    gm->levelIdentifier = "5-1";
    Paused();
    input->NextLevelButtonPressed();
    EXPECT_EQ(gm->lastPlayedLevel, "5-1");
    EXPECT_EQ(gm->levelIdentifier, "5-2");
    EXPECT_TRUE(gm->shouldDisplayInfoAtStart);
    ASSERT_NE(gm->currentLevelChallenges, nullptr);
    EXPECT_EQ(gm->currentLevelChallenges->levelFileName, "5_second");
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(gm->isPaused);
    // The press came from outside a frame, so the load happened at once and no frame is needed
    // before this check.
    EXPECT_EQ(loadingScenes, 1);
    EXPECT_EQ(loadedFor, "5_second");

    // The last level of its world has no next: the panel stays as it is.
    runtime.LoadSceneNow("level");
    runtime.RunFrames(1);
    // A marker: a press with no next level must not write here.
    gm->levelToLoad = "kept";
    Paused();
    input->NextLevelButtonPressed();
    // Gives a load that was put off to the frame's end the chance to show itself.
    runtime.RunFrames(1);
    EXPECT_EQ(loadingScenes, 1);
    EXPECT_EQ(gm->levelIdentifier, "5-2");
    EXPECT_EQ(gm->levelToLoad, "kept");
    EXPECT_TRUE(gm->isPaused);
}

// The trick keys drive the on-screen stick; "l" alone pushes it straight right, angle 0.
TEST_F(Buttons, TheStickPushedStraightRightIsOutAndItsReleaseIsSeenOnce) {
    auto& bindings = runtime.Service<engine::InputSystem>().bindings;
    bindings.axes["TrickHorizontal"].positiveKeys = {"l"};
    // Left without keys, so the vertical part stays 0 and the angle comes from the horizontal key
    // alone.
    bindings.axes["TrickVertical"] = {};
    Send(engine::InputEvent::Key("l", true));
    runtime.RunFrames(1);
    EXPECT_TRUE(input->trickStickOut);
    // Angle 0 is a real direction, so the angle cannot tell whether the stick is out;
    // trickStickOut has to.
    EXPECT_FLOAT_EQ(input->trickCtrl, 0.0f);
    runtime.RunFrames(5);
    EXPECT_TRUE(input->trickStickOut);
    EXPECT_FALSE(input->joystickReleasedThisFrame);
    Send(engine::InputEvent::Key("l", false));
    runtime.RunFrames(1);
    EXPECT_FALSE(input->trickStickOut);
    EXPECT_TRUE(input->joystickReleasedThisFrame);
    // The release is reported for one frame, so whatever acts on it has to read it in that frame.
    runtime.RunFrames(1);
    EXPECT_FALSE(input->joystickReleasedThisFrame);
}

TEST_F(Buttons, ASecondTapWithinTheWaitFindsTheButtonUntouchable) {
    engine::GameObject* o = runtime.CreateObject("resumeButton");
    auto* box = o->AddComponent<engine::UIBoxCollider>();
    auto* button = o->AddComponent<engine::UIButton>();
    auto* guard = o->AddComponent<DisableInputForTime>();
    // The guard finds its collider and reads its wait time when it starts, so it needs a frame
    // before the click.
    runtime.RunFrames(1);
    ASSERT_EQ(guard->collider, box);
    engine::Time::timeScale = 0.0f;  // panels are pressed with the game's time stopped
    o->SendMessage("OnClick");
    EXPECT_FALSE(box->enabled());
    // 0.2 s is 12 frames: after 11 the box is still off, after 13 it is on. The frames count
    // although game time stands still, so the wait runs on real time.
    runtime.RunFrames(11);
    EXPECT_FALSE(box->enabled()) << "0.2 s by default";
    runtime.RunFrames(2);
    EXPECT_TRUE(box->enabled());

    guard->waitTime = 1.0f;  // read when the scene starts, not at the click
    o->SendMessage("OnClick");
    // Again 13 frames: the box returns after the old 0.2 s, not after the 1 s just written.
    runtime.RunFrames(13);
    EXPECT_TRUE(box->enabled());

    // A button its panel hides during the wait stays untouchable.
    o->SendMessage("OnClick");
    button->SetEnabled(false);
    // Well past the wait. The guard takes the button's state into account before it switches the
    // box on again.
    runtime.RunFrames(20);
    EXPECT_FALSE(box->enabled());
}

}  // namespace
}  // namespace dirtline
