// --window-size takes WxH with sides a window can have; anything else is refused by name.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <vector>

#include "app/GameApp.h"
#include "app/LaunchOptions.h"
#include "engine/render/Screen.h"

namespace dirtline {
namespace {

// Follows a window size from its text form to the screen a run draws in: ParseWindowSize on its
// own, then ParseCommandLine with and without the flag, then a headless RunGame started from
// hand-filled LaunchOptions. The last test changes the static engine::Screen size, so it sets the
// size again before it ends.
TEST(WindowSize, ReadsWidthByHeightAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool ok;
        int w, h;
    };
    // The limits are tested from both sides: 32 and 8192 pass, 31 and 8193 fail. Either case of x
    // separates the sides, and 99999999999 is too large for a 32-bit int.
    const Case cases[] = {{"1280x720", true, 1280, 720},   {"2340X1080", true, 2340, 1080}, {"64x48", true, 64, 48}, {"32x32", true, 32, 32},
                          {"8192x8192", true, 8192, 8192}, {"31x720", false, 0, 0},       {"1280x8193", false, 0, 0},
                          {"1280", false, 0, 0},           {"x720", false, 0, 0},          {"1280x", false, 0, 0},
                          {"12a0x720", false, 0, 0},       {"-1280x720", false, 0, 0},     {"1280x720x2", false, 0, 0},
                          {"99999999999x720", false, 0, 0}};
    for (const Case& c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(ParseWindowSize(c.text, w, h), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(w, c.w) << c.text;
            EXPECT_EQ(h, c.h) << c.text;
        }
    }
}

TEST(WindowSize, TheFlagSetsTheWindowAndABadValueEndsTheRunWithStatusTwo) {
    auto parse = [](std::vector<std::string> args, std::optional<int>& exit) {
        std::vector<char*> argv;
        // args is the lambda's own copy, so these pointers stay valid for the length of the parse
        // call.
        for (auto& a : args) argv.push_back(a.data());
        return ParseCommandLine(static_cast<int>(argv.size()), argv.data(), exit);
    };
    std::optional<int> exit;
    LaunchOptions o = parse({"dirtline", "--window-size", "1024x768"}, exit);
    EXPECT_FALSE(exit);
    EXPECT_EQ(o.windowWidth, 1024);
    EXPECT_EQ(o.windowHeight, 768);
    // Without the flag the size must come out as 1280 x 720, not the 1024 x 768 of the parse
    // before.
    o = parse({"dirtline"}, exit);
    EXPECT_EQ(o.windowWidth, 1280);
    EXPECT_EQ(o.windowHeight, 720);
    testing::internal::CaptureStderr();
    parse({"dirtline", "--window-size", "big"}, exit);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exit, 2);
    EXPECT_NE(err.find("--window-size"), std::string::npos) << err;
}

TEST(WindowSize, AHeadlessRunLaysOutForTheLetterboxOfItsWindow) {
    const auto dir = std::filesystem::temp_directory_path() / ("dirtline-headless-size-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    LaunchOptions o;
    o.headless = true;
    o.frames = 2;
    o.scene = "Main Menu";
    o.dataDir = dir.string();
    o.windowWidth = 720;
    o.windowHeight = 1280;
    ASSERT_EQ(RunGame(o), 0);
    EXPECT_EQ(engine::Screen::width, 720) << "the screen a 720 x 1280 window draws in";
    // The portrait window keeps its full width and gets a 4:3 area: 720 * 3 / 4 = 540.
    EXPECT_EQ(engine::Screen::height, 540);
    // The size is static and would otherwise carry over into later tests in the same process.
    engine::Screen::SetWindowSize(1280, 720);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace dirtline
