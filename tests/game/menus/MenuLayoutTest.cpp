// How the menu screens sit on screens of other shapes than 16:9: the safe-area inset of a phone,
// the level list held beside its details on wide screens, and both again after a live resize.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/menus/MenuFixture.h"
#include "game/menus/UnitAnchor.h"

namespace dirtline::testing {
namespace {

TEST(UnitAnchorInsets, OnlyScreensWiderThanTwoToOneLoseTheirShortSides) {
    struct Case {
        int w, h;
        float inset;
    };
    for (Case c : {Case{1280, 720, 0.0f}, Case{1024, 768, 0.0f}, Case{2160, 1080, 0.0f}, Case{2340, 1080, 60.0f},
                   Case{2560, 1080, 60.0f}, Case{720, 1280, 0.0f}, Case{0, 0, 0.0f}, Case{100, 0, 0.0f}}) {
        EXPECT_EQ(UnitAnchor::SafeInset(c.w, c.h), c.inset) << c.w << "x" << c.h;
    }
    // A frame narrower than the screen pulls its sides in to the frame's edges, and never less
    // than the safe area.
    EXPECT_FLOAT_EQ(UnitAnchor::SideInset(1280.0f, 1280.0f, 1280, 720), 0.0f);
    EXPECT_FLOAT_EQ(UnitAnchor::SideInset(1560.0f, 1280.0f, 2340, 1080), 140.0f);
    EXPECT_FLOAT_EQ(UnitAnchor::SideInset(1300.0f, 1280.0f, 2340, 1080), 60.0f);
    EXPECT_FLOAT_EQ(UnitAnchor::SideInset(1560.0f, 0.0f, 2340, 1080), 60.0f);
    EXPECT_FLOAT_EQ(UnitAnchor::SideInset(960.0f, 1280.0f, 1024, 768), 0.0f);
}

struct MenuLayoutTest : MenuFixture {
    // A widget's box on the screen in pixels: x0, y0, x1, y1.
    static glm::vec4 Box(const std::string& path) {
        engine::GameObject* o = engine::GameObject::Find(path);
        EXPECT_NE(o, nullptr) << path;
        auto* w = o ? o->GetComponent<engine::UIWidget>() : nullptr;
        EXPECT_NE(w, nullptr) << path;
        if (!w) return glm::vec4(0.0f);
        auto c = w->ScreenCorners();
        return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
    }
    float PixelsPerUnit() {
        auto* root = rt.FindObjectOfType<engine::UIRoot>();
        EXPECT_NE(root, nullptr);
        return root ? root->pixelsPerUnit() : 1.0f;
    }
    // The menu button, the details and the list lie in the safe area; the details and the list
    // stay one group in the middle of a wide screen: never meeting, the gap between them at most
    // twice that of 16:9, and the margins left and right of the group within a tenth of the
    // screen's width of each other.
    void CheckLevelSelect(float designGap) {
        const float w = static_cast<float>(engine::Screen::width);
        const float inset = UnitAnchor::SafeInset(engine::Screen::width, engine::Screen::height) * PixelsPerUnit();
        const glm::vec4 menu = Box("Menu Button/Sprite");
        const glm::vec4 details = Box("Level Details 1");
        const glm::vec4 title = Box("World Title");
        const glm::vec4 firstRow = Box("Levels/Level Row/Wrapper");
        for (const glm::vec4& b : {menu, details, title, firstRow}) {
            EXPECT_GE(b.x, inset - 0.5f);
            EXPECT_LE(b.z, w - inset + 0.5f);
        }
        const float gap = (firstRow.x - details.z) / PixelsPerUnit();
        EXPECT_GT(gap, 0.0f) << "the list meets the details";
        EXPECT_LE(gap, 2.0f * designGap) << "the list drifts away from the details";
        EXPECT_LE(std::abs(details.x - (w - firstRow.z)), 0.1f * w) << "the group is off to one side";
    }
    void Shape(int w, int h) {
        engine::Screen::width = w;
        engine::Screen::height = h;
    }
};

TEST_F(MenuLayoutTest, TheLevelListStaysBesideItsDetailsInsideTheSafeArea) {
    Open("New Level Select", 3);
    ASSERT_NE(engine::GameObject::Find("Levels/Level Row/Wrapper"), nullptr);
    const float designGap = (Box("Levels/Level Row/Wrapper").x - Box("Level Details 1").z) / PixelsPerUnit();
    ASSERT_GT(designGap, 0.0f);
    for (glm::ivec2 s : {glm::ivec2{1024, 768}, glm::ivec2{2340, 1080}, glm::ivec2{2560, 1080}}) {
        SCOPED_TRACE(std::to_string(s.x) + "x" + std::to_string(s.y));
        Shape(s.x, s.y);
        Open("New Level Select", 3);
        CheckLevelSelect(designGap);
        // Resized while the screen is up: 16:9 and back to this shape.
        Shape(1920, 1080);
        rt.RunFrames(2);
        CheckLevelSelect(designGap);
        Shape(s.x, s.y);
        rt.RunFrames(2);
        CheckLevelSelect(designGap);
    }
}

// The options rows: evenly spaced, and each row's name ends short of its first button.
TEST_F(MenuLayoutTest, OptionRowNamesLineUpAgainstTheirButtons) {
    Open("Main Menu", 2);
    const char* names[] = {"AUDIO", "GRAPHICS", "ADVANCED GRINDS", "GLITCH MODE", "GHOST RIDER"};
    const char* first[] = {"Audio - SFX and SOUND", "Graphics - LOW", "Grinds - ON", "Glitch - ON", "Ghost - ON"};
    std::vector<float> rows;
    float nameEnd = -1.0f;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(names[i]);
        engine::Transform* options = engine::GameObject::Find("Options")->transform().Find(names[i]);
        ASSERT_NE(options, nullptr);
        auto* label = options->gameObject().GetComponent<engine::UILabel>();
        const glm::vec2 printed = label->printedSize();
        const glm::vec4 button = Box(std::string("Options/") + first[i]);
        auto c = label->ScreenCorners();
        const float right = std::max(c[0].x, c[2].x);
        EXPECT_LT(right, button.x) << "the name runs into its button";
        EXPECT_GT(printed.x, 0.0f);
        if (nameEnd < 0.0f) nameEnd = right;
        EXPECT_NEAR(right, nameEnd, 0.5f) << "the names do not line up";
        rows.push_back((button.y + button.w) * 0.5f);
    }
    for (size_t i = 2; i < rows.size(); ++i) EXPECT_NEAR(rows[i] - rows[i - 1], rows[1] - rows[0], 0.5f) << i;
}

// The rider-and-bike rows keep their distance from the top and bottom edges in interface units
// on every shape, so on a taller window they stay off the rider model, which fills the same
// share of the window's height whatever its shape.
TEST_F(MenuLayoutTest, TheRiderAndBikeRowsKeepTheirDistanceFromTheEdges) {
    auto edges = [this](glm::ivec2 s) {
        Shape(s.x, s.y);
        Open("Main Menu", 2);
        rt.FindObjectOfType<MainMenuController>()->EnableCharacterSelect();
        rt.RunFrames(90);  // the rows have slid in
        const float ppu = PixelsPerUnit();
        const glm::vec4 title = Box("Toggle buttons/Character Title");
        const glm::vec4 arrow = Box("Scroll buttons/Scroll Left");
        return glm::vec2(title.y / ppu, (static_cast<float>(s.y) - arrow.w) / ppu);
    };
    const glm::vec2 design = edges({1280, 720});
    EXPECT_GT(design.x, 0.0f);
    EXPECT_GT(design.y, 0.0f);
    for (glm::ivec2 s : {glm::ivec2{1024, 768}, glm::ivec2{800, 800}, glm::ivec2{2340, 1080}}) {
        SCOPED_TRACE(std::to_string(s.x) + "x" + std::to_string(s.y));
        const glm::vec2 at = edges(s);
        EXPECT_NEAR(at.x, design.x, 1.0f) << "title from the top edge";
        EXPECT_NEAR(at.y, design.y, 1.0f) << "arrows from the bottom edge";
    }
}

}  // namespace
}  // namespace dirtline::testing
