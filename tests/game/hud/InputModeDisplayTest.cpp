// The riding controls show for a touch player and hide for keys and gamepads; the help card's
// words follow the same choice.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/InputFrame.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UI.h"
#include "game/hud/ControlSpriteLook.h"
#include "game/hud/InputModeDisplay.h"

namespace dirtline {
namespace {

// One frame of input is judged as touch (1), keys or gamepad (-1) or no statement (0), first on
// hand-made frames and then through a running screen. There the last judgement other than 0 is
// kept in a static flag, which sets the alpha of the touch-only panel and decides which of the two
// help texts is active. A 0 leaves everything as it was, so the controls do not flicker between
// inputs.
TEST(InputMode, WhatAFrameSaysAboutThePlayersHands) {
    struct Case {
        const char* what;
        engine::InputFrame frame;
        int mode;
    };
    engine::InputFrame began, held, key, pad, back, stickOnly;
    began.touches.push_back({1, {10, 10}, {}, engine::TouchPhase::Began});
    // Only the beginning of a touch counts; a finger resting on the screen says nothing new.
    held.touches.push_back({1, {10, 10}, {}, engine::TouchPhase::Stationary});
    key.keysDown.insert("space");
    pad.padDown.insert("a");
    back.backDown = true;
    // An axis can be away from 0 with nobody touching the pad. If it counted, a connected pad
    // would hide the touch controls on its own.
    stickOnly.axes["360"] = -1.0f;  // a trigger at rest
    const Case cases[] = {{"nothing", {}, 0},  {"a touch begins", began, 1}, {"a touch held", held, 0},
                          {"a key", key, -1},  {"a pad button", pad, -1},    {"the back key", back, -1},
                          {"an axis alone", stickOnly, 0}};
    for (const Case& c : cases) EXPECT_EQ(InputModeDisplay::ModeOf(c.frame), c.mode) << c.what;
}

TEST(InputMode, TouchOnlyControlsAndHelpWordsFollowTheLastInput) {
    engine::Log::SetEchoToStderr(false);
    engine::Runtime rt;
    auto& input = rt.Service<engine::InputSystem>();
    engine::GameObject* root = rt.CreateObject("UI Root");
    root->AddComponent<engine::UIRoot>();
    engine::GameObject* control = rt.CreateObject("Pump button", &root->transform());
    auto* panel = control->AddComponent<engine::UIPanel>();
    // The panel sits on the control itself, and its alpha is what hides the button; the object
    // stays active.
    control->AddComponent<ControlSpriteLook>()->touchOnlyPanel = panel;
    engine::GameObject* touchWords = rt.CreateObject("Touch Hints", &root->transform());
    engine::GameObject* keyWords = rt.CreateObject("Key Hints", &root->transform());
    auto* mode = root->AddComponent<InputModeDisplay>();
    mode->touchHints = touchWords;
    mode->keyHints = keyWords;
    // The flag is static and outlives this runtime, so it is set before the first frame and put
    // back at the end.
    InputModeDisplay::lastInputWasTouch = false;

    rt.RunFrames(1);
    EXPECT_EQ(panel->alpha, 0.0f) << "no touch yet: a desktop player starts on keys";
    EXPECT_FALSE(touchWords->activeSelf());
    EXPECT_TRUE(keyWords->activeSelf());

    // Injected input takes effect in the frame run after it, so each injection is followed by at
    // least one.
    input.Inject(engine::InputEvent::TouchAt(1, engine::InputEvent::TouchDown, {100, 100}));
    rt.RunFrames(1);
    EXPECT_EQ(panel->alpha, 1.0f);
    EXPECT_TRUE(touchWords->activeSelf());
    EXPECT_FALSE(keyWords->activeSelf());
    input.Inject(engine::InputEvent::TouchAt(1, engine::InputEvent::TouchUp, {100, 100}));
    // Neither the lift nor the empty frames after it count as a change of input.
    rt.RunFrames(3);
    EXPECT_EQ(panel->alpha, 1.0f) << "lifting the finger changes nothing";

    input.Inject(engine::InputEvent::Key("space", true));
    rt.RunFrames(1);
    EXPECT_EQ(panel->alpha, 0.0f);
    EXPECT_TRUE(keyWords->activeSelf());
    InputModeDisplay::lastInputWasTouch = false;
    engine::Log::SetEchoToStderr(true);
}

}  // namespace
}  // namespace dirtline
