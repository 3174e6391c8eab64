// How the menu screens sit on screens of other shapes than 16:9: the safe-area inset of a phone,
// the level list held beside its details on wide screens, and both again after a live resize.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/services/GameServicesStore.h"
#include "game/menus/GameServicesScreen.h"
#include "game/menus/MenuFixture.h"
#include "game/menus/MenuLooks.h"
#include "game/menus/PanelBesideCorner.h"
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

// The hint to sign in, over the level details, keeps as far from the MENU button as the button
// keeps from the screen's edges, on every shape and after a resize.
TEST_F(MenuLayoutTest, TheSignInHintKeepsTheMenuButtonsMarginFromIt) {
    const auto check = [&] {
        Tap("Level Details 1/1. High Score");
        rt.RunFrames(40);  // slid in
        const glm::vec4 menu = Box("Menu Button/Sprite");
        const float inset = UnitAnchor::SafeInset(engine::Screen::width, engine::Screen::height) * PixelsPerUnit();
        const float margin = std::min(menu.x - inset, menu.y);
        auto* hint = engine::GameObject::Find("Level Details 1/Top Message Panel/Enable GC Label")->GetComponent<engine::UILabel>();
        ASSERT_NE(hint, nullptr);
        ASSERT_TRUE(hint->isVisible());
        // The printed words, not the label's whole width.
        const glm::vec4 box = Box("Level Details 1/Top Message Panel/Enable GC Label");
        const float scale = (box.z - box.x) / hint->width;
        const glm::vec2 middle{(box.x + box.z) * 0.5f, (box.y + box.w) * 0.5f};
        const glm::vec2 half = hint->printedSize() * scale * 0.5f;
        const float beside = std::max(middle.x - half.x - menu.z, menu.x - (middle.x + half.x));
        const float apart = std::max(middle.y - half.y - menu.w, menu.y - (middle.y + half.y));
        EXPECT_GE(std::max(beside, apart), margin - 0.5f) << "beside " << beside << " px, apart " << apart << " px";
        EXPECT_LE(middle.x + half.x, Box("Levels/Level Row/Wrapper").x) << "pushed onto the level list";
        rt.RunFrames(200);  // gone again
    };
    for (glm::ivec2 s : {glm::ivec2{1280, 720}, glm::ivec2{1920, 1080}, glm::ivec2{1024, 768}, glm::ivec2{2340, 1080},
                         glm::ivec2{2400, 1080}, glm::ivec2{2560, 1080}}) {
        SCOPED_TRACE(std::to_string(s.x) + "x" + std::to_string(s.y));
        Shape(s.x, s.y);
        Open("New Level Select", 3);
        check();
        Shape(1024, 768);
        rt.RunFrames(2);
        Shape(s.x, s.y);
        rt.RunFrames(2);
        check();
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


// Where a label's words are drawn, in screen pixels (x0, y0, x1, y1), worked out as the label
// lays them out: the block of lines placed in its box by its pivot and alignment.
glm::vec4 PrintedBox(const engine::UILabel& label) {
    const glm::vec4 rect = label.localRect();
    const glm::vec2 printed = label.printedSize();
    const glm::vec2 pivot = label.pivotOffset();
    const float top = pivot.y >= 1.0f   ? rect.w
                      : pivot.y <= 0.0f ? rect.y + printed.y
                                        : (rect.y + rect.w) * 0.5f + printed.y * 0.5f;
    auto align = label.alignment;
    if (align == engine::UILabel::Alignment::Automatic)
        align = pivot.x <= 0.0f   ? engine::UILabel::Alignment::Left
                : pivot.x >= 1.0f ? engine::UILabel::Alignment::Right
                                  : engine::UILabel::Alignment::Center;
    const float left = align == engine::UILabel::Alignment::Left    ? rect.x
                       : align == engine::UILabel::Alignment::Right ? rect.z - printed.x
                                                                    : (rect.x + rect.z - printed.x) * 0.5f;
    // The box's corners on the screen map its local rectangle; the words map the same way.
    const auto c = label.ScreenCorners();
    auto at = [&](float lx, float ly) {
        return glm::vec2(c[0].x + (lx - rect.x) / (rect.z - rect.x) * (c[2].x - c[0].x),
                         c[0].y + (ly - rect.y) / (rect.w - rect.y) * (c[2].y - c[0].y));
    };
    const glm::vec2 a = at(left, top - printed.y), b = at(left + printed.x, top);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Pixels on the screen per unit of the label's own font size.
float PixelsPerLabelUnit(const engine::UILabel& label) {
    const glm::vec4 rect = label.localRect();
    const auto c = label.ScreenCorners();
    return std::abs(c[2].y - c[0].y) / std::max(rect.w - rect.y, 1e-6f);
}

struct MenuTextTest : MenuLayoutTest {
    std::unique_ptr<engine::GameServicesStore> store;
    void SetUp() override {
        MenuLayoutTest::SetUp();
        store = std::make_unique<engine::GameServicesStore>(":memory:");
        engine::GameServicesStore::Use(store.get());
    }
    void TearDown() override {
        engine::GameServicesStore::Use(nullptr);
        MenuLayoutTest::TearDown();
    }
    // Every label with words under `root`: at least 16 pixels tall, within its box's width, a
    // button's caption on one line, and none drawn over another.
    void CheckTexts(const std::string& root) {
        SCOPED_TRACE(root);
        engine::GameObject* o = engine::GameObject::Find(root);
        ASSERT_NE(o, nullptr);
        std::vector<const engine::UILabel*> shown;
        for (const engine::UILabel* label : o->GetComponentsInChildren<engine::UILabel>()) {
            if (label->text.empty() || label->finalAlpha() <= 0.001f) continue;
            SCOPED_TRACE(label->gameObject().name + " \"" + label->text + "\"");
            EXPECT_GE(label->fontSize * PixelsPerLabelUnit(*label), 16.0f - 0.01f) << "too small to read";
            EXPECT_LE(label->printedSize().x, label->localRect().z - label->localRect().x + 0.5f);
            if (label->gameObject().GetComponentInParent<engine::UIButton>()) {
                EXPECT_EQ(label->lineCount(), 1) << "a caption breaks over two lines";
            }
            if (label->maxLineCount > 0) {
                EXPECT_LE(label->lineCount(), label->maxLineCount);
            }
            shown.push_back(label);
        }
        EXPECT_FALSE(shown.empty());
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const glm::vec4 a = PrintedBox(*shown[i]), b = PrintedBox(*shown[j]);
                const bool apart = a.z <= b.x || b.z <= a.x || a.w <= b.y || b.w <= a.y;
                EXPECT_TRUE(apart) << "\"" << shown[i]->text << "\" runs into \"" << shown[j]->text << "\"";
            }
    }
};

// A centred panel and an element in the top-left corner: on every shape the panel keeps clear
// of the element, keeps its foot where it may go, and shrinks only when it has to, and then no
// more than it must.
TEST(PanelBesideCornerFit, KeepsClearOfTheCornerAndShrinksOnlyAsMuchAsItMust) {
    struct Case {
        const char* what;
        glm::vec2 units;
        float inset;
        bool stay;
        bool shrinks;
    };
    const Case cases[] = {
        {"16:9", {1280.0f, 720.0f}, 0.0f, false, false},
        {"21:9", {1707.0f, 720.0f}, 0.0f, false, false},
        {"4:3", {960.0f, 720.0f}, 0.0f, false, true},
        {"5:4", {900.0f, 720.0f}, 0.0f, false, true},
        {"phone", {1560.0f, 720.0f}, 60.0f, false, false},
        {"just under 16:9 with a safe inset", {1300.0f, 720.0f}, 60.0f, false, true},
        {"4:3, staying in place", {960.0f, 720.0f}, 0.0f, true, true},
        {"16:9, staying in place", {1280.0f, 720.0f}, 0.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelBesideCorner panel;
        panel.panelSize = {720.0f, 400.0f};
        panel.shownY = 70.0f;
        panel.corner = {260.0f, 161.0f};
        panel.lowestFoot = -130.0f;
        panel.stayInPlace = c.stay;
        if (c.stay) {  // the tutorial card, shown a little over the middle
            panel.panelSize = {640.0f, 416.0f};
            panel.shownY = 20.0f;
        }
        const auto fit = panel.FitFor(c.units, c.inset);
        const float half = c.units.y * 0.5f;
        const float left = -c.units.x * 0.5f;
        const glm::vec2 size = panel.panelSize * fit.scale;
        const float top = fit.y + size.y * 0.5f;
        const float foot = fit.y - size.y * 0.5f;
        const bool clearBeside = -size.x * 0.5f >= left + panel.corner.x + c.inset - 0.01f;
        const bool clearUnder = top <= half - panel.corner.y + 0.01f;
        EXPECT_TRUE(clearBeside || clearUnder) << "the panel reaches over the corner";
        if (!c.shrinks) {
            EXPECT_EQ(fit.scale, 1.0f);
            EXPECT_EQ(fit.y, panel.shownY);
            continue;
        }
        EXPECT_LT(fit.scale, 1.0f);
        EXPECT_GT(fit.scale, 0.75f) << "shrunk past reading";
        EXPECT_NEAR(top, half - panel.corner.y, 0.01f) << "shrunk more than it must";
        if (c.stay) {
            EXPECT_EQ(fit.y, panel.shownY);
        } else {
            EXPECT_NEAR(foot, panel.lowestFoot, 0.01f);
        }
    }
}

// The menus fit 1280 x 720 units to the screen whole, so a 4:3 screen draws them at 0.8: the
// smallest text still reads at 16 pixels there, and the longer words it brings still fit.
TEST_F(MenuTextTest, EveryMenuTextReadsAtSixteenPixelsOrMoreAndNoneRunsIntoAnother) {
    ASSERT_TRUE(store->achievements().DefineAchievements(
        {{"flips", "Flip Side", "Land a Backflip, a Frontflip and a Double Backflip in one run."},
         {"bars", "Handlebar Hero", "Land a Barspin, a 360 Barspin and a Barspin to Manual in one run."}}));
    store->DeliverPending();
    for (glm::ivec2 s : {glm::ivec2{1024, 768}, glm::ivec2{1280, 720}, glm::ivec2{2340, 1080}}) {
        SCOPED_TRACE(std::to_string(s.x) + "x" + std::to_string(s.y));
        Shape(s.x, s.y);
        Open("Main Menu", 2);
        for (const char* root : {"Options", "Credits", "Tutorials", "Character Top", "Character Bottom", "Bottom Buttons"})
            CheckTexts(root);
        GameServicesScreen::ShowAchievements(rt);
        rt.RunFrames(1);
        CheckTexts(GameServicesScreen::kObjectName);
        Open("New Level Select", 3);
        CheckTexts("Level Details 1");
    }
}

}  // namespace
}  // namespace dirtline::testing
