// --screenshot with --frames N draws the N-th frame the window loop drove, whatever the game's
// own clock does meanwhile: opening the replay viewer sets the game's frame count back to the
// start of the run it shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "app/LaunchOptions.h"
#include "engine/platform/FileIO.h"
#include "tests/TestFolder.h"

namespace dirtline {
namespace {

namespace fs = std::filesystem;

struct OffscreenRun : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = FreshTestFolder("shot");
    }
    void TearDown() override { fs::remove_all(dir); }
    LaunchOptions Options(const std::string& script) const {
        LaunchOptions o;
        o.offscreen = true;
        o.windowWidth = 320;
        o.windowHeight = 180;
        o.dataDir = (dir / "data").string();
        o.level = "starter_1";
        o.inputFile = (dir / "input.txt").string();
        std::ofstream(o.inputFile) << script;
        o.screenshotFile = (dir / "shot.png").string();
        return o;
    }
    bool IsPng(const std::string& path) const {
        auto bytes = engine::FileIO::ReadWholeFile(path);
        return bytes && bytes->size() > 8 && bytes->compare(1, 3, "PNG") == 0;
    }
};

TEST_F(OffscreenRun, TheScreenshotFrameCountsTheFramesDrivenEvenWithTheReplayViewerOpen) {
    // Ride, pause, and open REPLAY from the pause panel by keys (left to LEVELS, up to REPLAY).
    const std::string openReplay =
        "0.5 press Pump\n3.0 key escape down\n3.1 key escape up\n3.8 key left down\n3.9 key left up\n"
        "4.1 key up down\n4.2 key up up\n4.4 key return down\n4.5 key return up\n";
    LaunchOptions o = Options(openReplay);
    o.frames = 330;  // a second into the replay
    o.reportFile = (dir / "report.json").string();
    ASSERT_EQ(RunGame(o), 0) << "the screenshot was taken";
    EXPECT_TRUE(IsPng(o.screenshotFile));
    // The run ended inside the viewer: the level was opened again and the game's frames count
    // from the replayed attempt's start, far fewer than the frames driven.
    const auto report = nlohmann::json::parse(*engine::FileIO::ReadWholeFile(o.reportFile));
    EXPECT_EQ(report["flow"]["scenes"].size(), 2u);
    EXPECT_LT(report["frames"].get<int>(), 120);

    // An earlier frame asked for is still the one drawn before the viewer opens.
    fs::remove(o.screenshotFile);
    o.screenshotFrame = 120;
    ASSERT_EQ(RunGame(o), 0);
    EXPECT_TRUE(IsPng(o.screenshotFile));
}

TEST_F(OffscreenRun, ARunThatEndsBeforeTheScreenshotFrameFails) {
    LaunchOptions o = Options("0.5 press Pump\n");
    o.frames = 30;
    o.screenshotFrame = 31;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunGame(o), 1);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(fs::exists(o.screenshotFile));
}

}  // namespace
}  // namespace dirtline
