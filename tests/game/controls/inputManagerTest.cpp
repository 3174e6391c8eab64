// The gameplay controls on their own: a player object with the input manager and the bike
// state, fed scripted input frames.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "game/controls/inputManager.h"
#include "game/riding/bikeState.h"
#include "game/savedata/GameData.h"

namespace dirtline {
namespace {

struct Controls : ::testing::Test {
    engine::Runtime runtime;
    inputManager* input = nullptr;
    bikeState* state = nullptr;

    void Build(bool boostRacerUnlocked) {
        engine::Time::Reset();
        GameData::Main().IntValues.clear();
        GameData::Main().SetInt("boostRacerUnlock", boostRacerUnlocked ? 1 : 0);
        auto& bindings = runtime.Service<engine::InputSystem>().bindings;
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
    runtime.RunFrames(16);
    EXPECT_FALSE(input->shouldRacer) << "a request lives 0.25 s";
    runtime.RunFrames(30);
    EXPECT_FALSE(input->shouldRacer) << "holding the tilt asks for nothing more";
    Tilt(0.0f);
    Tilt(0.5f);
    EXPECT_TRUE(input->shouldRacer) << "back through level and out again asks again";
}

TEST_F(Controls, TiltingRightDuringABoostWindowTurnsItIntoARacer) {
    Build(true);
    Tilt(-0.5f);
    EXPECT_TRUE(input->shouldBoost);
    Tilt(0.0f);
    Tilt(0.5f);
    EXPECT_TRUE(input->shouldRacer);
    EXPECT_FALSE(input->shouldBoost);
}

TEST_F(Controls, TheThresholdsAreAsymmetric) {
    Build(true);
    Tilt(-0.42f);
    EXPECT_TRUE(input->shouldBoost) << "left needs only -0.4";
    input->CancelBoostRacer();
    Tilt(0.0f);
    Tilt(0.44f);
    EXPECT_FALSE(input->shouldRacer) << "right needs more than 0.45";
    EXPECT_FLOAT_EQ(input->leanCtrl, 0.44f);
}

TEST_F(Controls, LockedBoostAndRacerAskForNothing) {
    Build(false);
    Tilt(0.6f);
    EXPECT_FALSE(input->shouldRacer);
    Tilt(0.0f);
    Tilt(-0.6f);
    EXPECT_FALSE(input->shouldBoost);
}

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
    runtime.RunFrames(30);
    EXPECT_FALSE(input->pumpHeldForTime);
    runtime.RunFrames(10);
    EXPECT_TRUE(input->pumpHeldForTime);
    Send(engine::InputEvent::Release("Pump"));
    runtime.RunFrames(1);
    EXPECT_FALSE(input->pumpCtrl) << "the pump follows the button at once";
    EXPECT_FALSE(input->pumpHeldForTime);

    state->fwInAir = state->bwInAir = true;
    Send(engine::InputEvent::Press("Pump"));
    runtime.RunFrames(60);
    EXPECT_TRUE(input->pumpCtrl);
    EXPECT_FALSE(input->pumpHeldForTime) << "a press in the air never starts the count";
}

TEST_F(Controls, LeavingTheGroundBeforeTheCountEndsCancelsIt) {
    Build(false);
    Send(engine::InputEvent::Press("Pump"));
    runtime.RunFrames(20);
    state->fwInAir = state->bwInAir = true;
    runtime.RunFrames(40);
    EXPECT_FALSE(input->pumpHeldForTime);
    EXPECT_FALSE(input->pumpHeldCountRunning());
}

}  // namespace
}  // namespace dirtline
