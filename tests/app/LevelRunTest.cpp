// The whole game, headless, opening levels from the command line and writing its report.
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

// Calls RunGame inside the test process with options filled in by hand, and judges each run by its
// exit code, its stderr text or the JSON report read back from disk. Options gives the headless
// base, and Write puts scripts and level files on disk and returns the path to hand to those
// options. Everything a run reads or leaves behind through them sits in one folder per test, made
// in SetUp and removed in TearDown.
struct HeadlessRun : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = FreshTestFolder("levelrun");
    }
    void TearDown() override { fs::remove_all(dir); }
    LaunchOptions Options() const {
        LaunchOptions o;
        o.headless = true;
        o.dataDir = (dir / "data").string();
        return o;
    }
    std::string Write(const char* name, const std::string& text) const {
        const std::string path = (dir / name).string();
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(HeadlessRun, AScriptedRideOfTheTestTrackIsReported) {
    LaunchOptions o = Options();
    o.level = "test_track";
    // The last press has no release, so the pump stays held from 0.6 s to the end of the run.
    o.inputFile = Write("ride.txt", "0.1 press Pump\n0.2 release Pump\n0.6 press Pump\n");
    o.seconds = 6.0;
    o.reportFile = (dir / "report.json").string();
    ASSERT_EQ(RunGame(o), 0);
    auto text = engine::FileIO::ReadWholeFile(o.reportFile);
    ASSERT_TRUE(text);
    const auto report = nlohmann::json::parse(*text);
    EXPECT_EQ(report["scene"], "test_track");
    // --seconds counts frames of 1/60 s headless; the report counts from the run's start, the
    // physics step two frames after the pump pressed at 0.1 s, and its seconds are the game
    // clock, which slow motion may hold back but never runs ahead.
    const int runFrames = 360 - 8;
    // The 6.0 s are 360 frames; the press at 0.1 s is frame 6 and two more make 8, which leaves
    // 352.
    EXPECT_EQ(report["frames"].get<int>(), runFrames);
    EXPECT_GT(report["seconds"].get<double>(), 5.0);
    // 352 / 60 is about 5.867 s; the 1e-6 leaves room for floating-point rounding.
    EXPECT_LE(report["seconds"].get<double>(), runFrames / 60.0 + 1e-6);
    const auto& player = report["player"];
    EXPECT_TRUE(player["isActive"].get<bool>());
    EXPECT_FALSE(player["hasCrashed"].get<bool>());
    EXPECT_GT(player["distance"].get<double>(), 40.0) << "holding the pump drives the bike along";
    EXPECT_GE(player["maxSpeed"].get<double>(), player["speed"].get<double>());
    // Has to stop the test on an empty list, because indexing element 0 of a const json array is
    // not bounds-checked.
    ASSERT_FALSE(report["events"].empty());
    EXPECT_EQ(report["events"][0]["kind"], "start");
    EXPECT_EQ(report["events"][0]["time"].get<double>(), 0.0);
}

TEST_F(HeadlessRun, TheLevelIdentifierOpensItsSceneAndUnknownOnesAreRefused) {
    LaunchOptions o = Options();
    o.level = "no_such_level_9";
    o.frames = 1;
    EXPECT_EQ(RunGame(o), 2);
    // A catalogue level without a level file yet.
    o.level = "the_cave_5";
    // The identifier ends in the number that the file name starts with. Once that file exists a
    // refusal is no longer expected, so the check is skipped.
    if (!fs::exists(std::string(DIRTLINE_SOURCE_DIR) + "/content/levels/5_the_cave.json")) {
        EXPECT_EQ(RunGame(o), 2);
    }
}

TEST_F(HeadlessRun, ABadLevelFileIsRefusedBeforeAnythingRuns) {
    LaunchOptions o = Options();
    o.levelFile = Write("broken.json", R"({"start": [0, 0.3], "terrain": [{"Points": [[0, 0], [1, 0]]}]})");
    o.reportFile = (dir / "report.json").string();
    o.frames = 5;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunGame(o), 2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("broken.json: $.terrain[0].Points: a polygon needs at least 3 points"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(o.reportFile));
}

TEST_F(HeadlessRun, ALevelFileFromAnywhereOpensUnderItsOwnName) {
    std::string track = *engine::FileIO::ReadWholeFile(std::string(DIRTLINE_SOURCE_DIR) + "/content/levels/test_track.json");
    LaunchOptions o = Options();
    // The text is that of test_track.json, so only the new file name can account for the scene
    // name my_ride.
    o.levelFile = Write("my_ride.json", track);
    o.reportFile = (dir / "report.json").string();
    o.frames = 30;
    ASSERT_EQ(RunGame(o), 0);
    const auto report = nlohmann::json::parse(*engine::FileIO::ReadWholeFile(o.reportFile));
    EXPECT_EQ(report["scene"], "my_ride");
    // No input script is given, so nothing sets the rider off in these 30 frames.
    EXPECT_FALSE(report["player"]["isActive"].get<bool>());
}

}  // namespace
}  // namespace dirtline
