// The game draws into the largest centred rectangle of the window whose shape lies between 4:3
// and 12:5; windows inside that range are drawn whole.
#include <gtest/gtest.h>

#include "engine/render/Letterbox.h"
#include "engine/render/Screen.h"

using namespace engine;

// Checks the letterbox from the arithmetic up: Fit turns a window size into a picture rectangle,
// Contains and ToGame carry window positions into that rectangle, and Screen applies it when the
// window changes size. Positions count from the window's top left with y downwards. Screen's
// values are static and outlive a test, so the last test puts them back.
TEST(Letterbox, FitsEachWindowShapeWithTheLargestCentredRectangleInRange) {
    struct Case {
        const char* what;
        int w, h;
        Letterbox want;
    };
    // Too tall a window keeps its width: 720 wide gives 720 * 3 / 4 = 540 rows, starting at (1280
    // - 540) / 2 = 370. Too wide a window keeps its height: 600 high gives 600 * 12 / 5 = 1440
    // columns from 1200. Odd leftovers round the offset down, so 33 x 32 has 25 rows from row 3,
    // and 2593 has its one spare column on the right. A side never shrinks to 0 while there is a
    // window.
    const Case cases[] = {
        {"16:9", 1280, 720, {0, 0, 1280, 720}},
        {"4:3, the narrowest drawn whole", 1024, 768, {0, 0, 1024, 768}},
        {"a phone's 2340 x 1080", 2340, 1080, {0, 0, 2340, 1080}},
        {"a 2560 x 1080 monitor", 2560, 1080, {0, 0, 2560, 1080}},
        {"12:5, the widest drawn whole", 2592, 1080, {0, 0, 2592, 1080}},
        {"one pixel too wide for 12:5", 2593, 1080, {0, 0, 2592, 1080}},
        {"square", 800, 800, {0, 100, 800, 600}},
        {"portrait", 720, 1280, {0, 370, 720, 540}},
        {"tall portrait", 1080, 2400, {0, 795, 1080, 810}},
        {"very wide", 3840, 600, {1200, 0, 1440, 600}},
        {"a strip", 5000, 100, {2380, 0, 240, 100}},
        {"tiny, a little too tall", 33, 32, {0, 3, 33, 25}},
        {"one pixel", 1, 1, {0, 0, 1, 1}},
        {"one pixel wide and very tall", 1, 1000, {0, 499, 1, 1}},
        {"no window at all", 0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Letterbox got = Letterbox::Fit(c.w, c.h);
        EXPECT_EQ(got, c.want) << c.what << ": got " << got.x << "," << got.y << " " << got.width << "x" << got.height;
        // Bars exist exactly when the picture misses the window's size in either direction, so a
        // single spare column counts and an empty window has none.
        EXPECT_EQ(got.hasBars(c.w, c.h), !(c.want.width == c.w && c.want.height == c.h)) << c.what;
    }
}

TEST(Letterbox, WindowPixelsMapIntoTheGamePictureAndBarsAreOutsideIt) {
    const Letterbox box = Letterbox::Fit(720, 1280);  // the picture runs from y 370 to 910
    struct Case {
        const char* what;
        glm::vec2 at;
        bool inside;
        glm::vec2 game;  // at the letterbox's own size
    };
    // Points in a bar are outside, yet ToGame still answers with the nearest edge: y 100 becomes
    // 0, and 1200 becomes 540.
    const Case cases[] = {
        {"the bar above", {360.0f, 100.0f}, false, {360.0f, 0.0f}},
        {"the bar below", {360.0f, 1200.0f}, false, {360.0f, 540.0f}},
        {"the last row of the bar above", {10.0f, 369.5f}, false, {10.0f, 0.0f}},
        {"the picture's top left", {0.0f, 370.0f}, true, {0.0f, 0.0f}},
        {"the middle", {360.0f, 640.0f}, true, {360.0f, 270.0f}},
        {"near the bottom right", {719.0f, 909.0f}, true, {719.0f, 539.0f}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(box.Contains(c.at), c.inside) << c.what;
        // With the letterbox's own size the scale is 1, which leaves only the offset to subtract:
        // 640 - 370 = 270.
        const glm::vec2 g = box.ToGame(c.at, box.width, box.height);
        EXPECT_FLOAT_EQ(g.x, c.game.x) << c.what;
        EXPECT_FLOAT_EQ(g.y, c.game.y) << c.what;
    }
    // A game drawing at half the size (a lower render size) gets half the coordinates.
    const glm::vec2 half = box.ToGame({360.0f, 640.0f}, 360, 270);
    // The offset comes off before the scaling: 360 * 360 / 720 = 180, and (640 - 370) * 270 / 540
    // = 135.
    EXPECT_FLOAT_EQ(half.x, 180.0f);
    EXPECT_FLOAT_EQ(half.y, 135.0f);
    // Very wide: the bars are at the sides.
    const Letterbox wide = Letterbox::Fit(3840, 600);
    // The left edge belongs to the picture and the right edge does not: it covers 1200 up to, but
    // not including, 1200 + 1440 = 2640.
    EXPECT_FALSE(wide.Contains({1199.0f, 300.0f}));
    EXPECT_TRUE(wide.Contains({1200.0f, 300.0f}));
    EXPECT_FALSE(wide.Contains({2640.0f, 300.0f}));
    EXPECT_FLOAT_EQ(wide.ToGame({1920.0f, 300.0f}, 1440, 600).x, 720.0f);
}

TEST(Letterbox, TheScreenIsTheLetterboxUnlessTheGameAskedForARenderSize) {
    Screen::SetWindowSize(1080, 2400);
    EXPECT_EQ(Screen::width, 1080);
    EXPECT_EQ(Screen::height, 810);
    EXPECT_EQ(Screen::windowHeight, 2400);
    // A requested size outlasts later window changes; the letterbox still follows the window.
    Screen::SetResolution(540, 405, false);
    Screen::SetWindowSize(3840, 600);
    EXPECT_EQ(Screen::width, 540);
    EXPECT_EQ(Screen::height, 405);
    EXPECT_EQ(Screen::letterbox(), (Letterbox{1200, 0, 1440, 600}));
    // A size of 0 x 0 withdraws the request, so the next window size decides again.
    Screen::SetResolution(0, 0, false);
    Screen::SetWindowSize(1280, 720);
    EXPECT_EQ(Screen::width, 1280);
    EXPECT_EQ(Screen::height, 720);
}
