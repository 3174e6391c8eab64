// The paused level panel on screens of every shape: its card keeps clear of the level score's
// plate in the top-left corner and of the pause buttons under it, stays whole on the screen,
// and keeps its full size where the screen is wide enough; and again after a live resize.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Screen.h"
#include "engine/ui/UI.h"
#include "game/progression/GameManager.h"
#include "game/replay/ReplayPlayer.h"
#include "game/scenes/DirectLevel.h"

#include "tests/app/GameFolderFixture.h"

namespace dirtline {
namespace {

struct PausedShapes : GameFolderFixture {
    void SetUp() override { SetUpGame("paused-shapes"); }
    void TearDown() override {
        engine::Screen::width = 1280;
        engine::Screen::height = 720;
        GameFolderFixture::TearDown();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) DriveFrame(*rt, 1.0 / 60.0);
    }
    static void Shape(int w, int h) {
        engine::Screen::width = w;
        engine::Screen::height = h;
    }
    // The sprite of the object (or of a button, its face) in pixels: x0, y0, x1, y1.
    static glm::vec4 Box(const std::string& path) {
        engine::GameObject* o = engine::GameObject::Find(path);
        EXPECT_NE(o, nullptr) << path;
        auto* w = o ? o->GetComponentInChildren<engine::UISprite>() : nullptr;
        EXPECT_NE(w, nullptr) << path;
        if (!w) return glm::vec4(0.0f);
        const auto c = w->ScreenCorners();
        return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
    }
    static bool Apart(glm::vec4 a, glm::vec4 b) { return a.z <= b.x || b.z <= a.x || a.w <= b.y || b.w <= a.y; }
    float PixelsPerUnit() {
        auto* root = engine::GameObject::Find("UI Root")->GetComponent<engine::UIRoot>();
        return root->pixelsPerUnit();
    }
    void Escape() {
        input().Inject(engine::InputEvent::Key("escape", true));
        Frames(1);
        input().Inject(engine::InputEvent::Key("escape", false));
    }
    void CheckCard(int w, int h) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const glm::vec4 card = Box("Middle Text/Middle Text Background");
        EXPECT_TRUE(Apart(card, Box("levelScore/Score Plate"))) << "the card reaches over the level score";
        for (const char* b : {"replayButton", "recordButton", "levelSelectButton", "resumeButton", "nextLevelButton"})
            EXPECT_TRUE(Apart(card, Box(std::string("Pause Buttons/") + b))) << b;
        EXPECT_GE(card.x, 0.0f);
        EXPECT_GE(card.y, 0.0f);
        EXPECT_LE(card.z, static_cast<float>(w));
        EXPECT_LE(card.w, static_cast<float>(h));
        const float width = (card.z - card.x) / PixelsPerUnit();
        // 16:9 and wider keep the full card; narrower ones shrink it, but not past reading.
        if (w * 9 >= h * 16) {
            EXPECT_NEAR(width, 720.0f, 1.0f);
        } else {
            EXPECT_LT(width, 720.0f);
            EXPECT_GT(width, 0.75f * 720.0f);
        }
    }
};

TEST_F(PausedShapes, TheCardKeepsClearOfTheScorePlateAndThePauseButtonsAtEveryShape) {
    struct Size {
        int w, h;
    };
    for (Size s : {Size{1024, 768}, Size{1280, 1024}, Size{1280, 720}, Size{2560, 1080}, Size{2340, 1080}}) {
        Shape(s.w, s.h);
        PrepareDirectLevel(*rt, "starter_1");
        ASSERT_TRUE(rt->LoadSceneNow("1_starter"));
        Frames(60);
        Escape();
        Frames(60);  // the card and the buttons have slid in
        ASSERT_TRUE(GameManager::Instance->isPaused);
        CheckCard(s.w, s.h);
        if (s.w == 2340) break;  // the last shape stays paused for the resize
        Escape();  // resumed before the next shape's level
        Frames(60);
        ASSERT_FALSE(GameManager::Instance->isPaused);
    }
    // Resized while paused: from 4:3 to 16:9 and back, the card follows.
    Shape(1024, 768);
    Frames(2);
    CheckCard(1024, 768);
    Shape(1920, 1080);
    Frames(2);
    CheckCard(1920, 1080);
    Shape(1024, 768);
    Frames(2);
    CheckCard(1024, 768);
}

}  // namespace
}  // namespace dirtline
