// The demo scene's interface answers touches from the input frame: the same path a mouse
// click or a scripted touch takes, so recorded runs replay their clicks.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UISprite.h"
#include "game/scenes/DemoScene.h"
#include "game/scenes/DemoUiScreen.h"
#include "game/scenes/GameScenes.h"

namespace dirtline {
namespace {

// Averages two opposite corners to get the middle of the sprite. The corners are read at the
// moment of the call, so a widget still sliding gives a point it will soon have left. The path
// must name an object that carries a UISprite.
glm::vec2 CentreOf(const char* path) {
    auto* o = engine::GameObject::Find(path);
    EXPECT_NE(o, nullptr) << path;
    auto corners = o->GetComponent<engine::UISprite>()->ScreenCorners();
    return (corners[0] + corners[2]) * 0.5f;
}

// Down and up share touch id 7, so they belong to one finger, and the frames run between them let
// the interface see the press before the release.
void Tap(engine::Runtime& rt, glm::vec2 at) {
    auto& input = rt.Service<engine::InputSystem>();
    input.Inject(engine::InputEvent::TouchAt(7, engine::InputEvent::TouchDown, at));
    rt.RunFrames(2);
    input.Inject(engine::InputEvent::TouchAt(7, engine::InputEvent::TouchUp, at));
    rt.RunFrames(2);
}

TEST(DemoScene, ButtonsAnswerTouchesAndTheGreyedOneDoesNot) {
    engine::Log::SetEchoToStderr(false);
    engine::Runtime rt;
    RegisterGameScenes(rt);
    rt.Service<engine::InputSystem>();
    ASSERT_TRUE(rt.LoadSceneNow("demo"));
    rt.RunFrames(90);  // the panel has slid in
    auto* ui = rt.FindObjectOfType<DemoUiController>();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(ui->hopper, nullptr);

    // This button counts a click without making the wheel hop, which separates the two counters.
    Tap(rt, CentreOf("UI Root/Demo Panel/Selected Button"));
    EXPECT_EQ(ui->clicks, 1);
    EXPECT_EQ(ui->hopper->hops, 0);

    Tap(rt, CentreOf("UI Root/Demo Panel/Hop Button"));
    EXPECT_EQ(ui->clicks, 2);
    EXPECT_EQ(ui->hopper->hops, 1);

    // With the wheel back on the ground, an unchanged hop count below can't be put down to it
    // still being in the air.
    rt.RunFrames(90);  // land again
    Tap(rt, CentreOf("UI Root/Demo Panel/Locked Button"));
    EXPECT_EQ(ui->clicks, 2);
    EXPECT_EQ(ui->hopper->hops, 1);
}

TEST(DemoScene, ThePumpControlMakesTheWheelHop) {
    engine::Log::SetEchoToStderr(false);
    engine::Runtime rt;
    RegisterGameScenes(rt);
    auto& input = rt.Service<engine::InputSystem>();
    ASSERT_TRUE(rt.LoadSceneNow("demo"));
    // Nothing is tapped here, so the test needn't wait for the panel.
    rt.RunFrames(10);
    auto* ui = rt.FindObjectOfType<DemoUiController>();
    ASSERT_NE(ui, nullptr);
    // Held across two frames, the press must still give exactly one hop.
    input.Inject(engine::InputEvent::Press("Pump"));
    rt.RunFrames(2);
    input.Inject(engine::InputEvent::Release("Pump"));
    rt.RunFrames(2);
    EXPECT_EQ(ui->hopper->hops, 1);
}

}  // namespace
}  // namespace dirtline
