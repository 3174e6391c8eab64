// The loading screen's bar fills over the wait, never backwards, and is full when the wait ends.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/UI.h"
#include "game/menus/LoadingProgress.h"

namespace dirtline {
namespace {

// Checks the curve by itself, then a bar driven by it. Half of the wait, 0.55 of 1.1 seconds,
// already fills 0.75, and times outside the wait are held to 0 and 1.
TEST(LoadingProgress, FillsFastThenSlowsAndEndsFull) {
    EXPECT_EQ(LoadingProgress::ValueAt(0.0f, 1.1f), 0.0f);
    EXPECT_FLOAT_EQ(LoadingProgress::ValueAt(0.55f, 1.1f), 0.75f);
    EXPECT_EQ(LoadingProgress::ValueAt(1.1f, 1.1f), 1.0f);
    EXPECT_EQ(LoadingProgress::ValueAt(5.0f, 1.1f), 1.0f);
    EXPECT_EQ(LoadingProgress::ValueAt(-1.0f, 1.1f), 0.0f);
    EXPECT_EQ(LoadingProgress::ValueAt(0.0f, 0.0f), 1.0f) << "no wait: full at once";

    // A setting shared by the whole process, so it is switched back on at the end.
    engine::Log::SetEchoToStderr(false);
    engine::Runtime rt;
    engine::GameObject* root = rt.CreateObject("UI Root");
    root->AddComponent<engine::UIRoot>();
    engine::GameObject* barObject = rt.CreateObject("Bar", &root->transform());
    auto* fill = rt.CreateObject("Fill", &barObject->transform())->AddComponent<engine::UISprite>();
    auto* bar = barObject->AddComponent<engine::UIProgressBar>();
    bar->foregroundWidget = fill;
    auto* progress = rt.CreateObject("Loader")->AddComponent<LoadingProgress>();
    progress->bar = bar;
    progress->expectedSeconds = 1.0f;
    float last = 0.0f;
    // At 60 frames a second this is 1.1 seconds, a little past the expected 1.0.
    for (int frame = 0; frame < 66; ++frame) {
        rt.RunFrames(1);
        // Equal values are allowed, as the bar stands still once it is full.
        EXPECT_GE(bar->value(), last);
        last = bar->value();
    }
    EXPECT_EQ(bar->value(), 1.0f);
    engine::Log::SetEchoToStderr(true);
}

}  // namespace
}  // namespace dirtline
