// The game run from its command line when things around it go wrong: a stopped game clock, a
// folder given as a file, an unusable catalogue, a closed pipe on standard error and a data
// folder that cannot take the preferences. Every run must end, and say why when it fails.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "app/LaunchOptions.h"
#include "engine/core/Log.h"
#include "engine/platform/ContentFolder.h"
#include "engine/platform/FileIO.h"

namespace dirtline {
namespace {

namespace fs = std::filesystem;

struct RunSafety : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("dirtline-runsafety-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        engine::ContentFolder::SetRoot("");
        engine::Log::SetEchoToStderr(true);
        fs::remove_all(dir);
    }
    LaunchOptions Options() const {
        LaunchOptions o;
        o.headless = true;
        o.dataDir = (dir / "data").string();
        o.reportFile = (dir / "report.json").string();
        return o;
    }
    nlohmann::json Report() const {
        return nlohmann::json::parse(engine::FileIO::ReadWholeFile((dir / "report.json").string()).value_or("null"));
    }
};

TEST_F(RunSafety, SecondsCountOnWhileTheGameClockIsStopped) {
    // The first tutorial opens on a card that holds the time scale at 0 until it is tapped.
    LaunchOptions o = Options();
    o.level = "tutorial_1";
    o.seconds = 2.0;
    o.frames = 3000;  // a backstop, so that a run which never ends shows as a failure here
    ASSERT_EQ(RunGame(o), 0);
    const auto report = Report();
    EXPECT_NEAR(report["frames"].get<int>(), 120, 1);
    EXPECT_LT(report["seconds"].get<double>(), 2.0) << "the game clock stood still for part of the run";
}

TEST_F(RunSafety, AFolderGivenAsTheInputScriptIsRefusedByName) {
    LaunchOptions o = Options();
    o.level = "test_track";
    o.inputFile = dir.string();
    o.frames = 5;
    testing::internal::CaptureStderr();
    const int status = RunGame(o);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.find(dir.string()), std::string::npos) << err;
    EXPECT_NE(err.find("a folder"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dir / "report.json")) << "nothing ran";
}

TEST_F(RunSafety, AnUnusableCatalogueFailsTheRunAndNamesTheFile) {
    const fs::path content = dir / "content";
    fs::create_directories(content);
    std::ofstream(content / "catalogue.json") << R"({"levels": {"starter_1": 5}})";
    LaunchOptions o = Options();
    o.contentDir = content.string();
    o.frames = 30;
    testing::internal::CaptureStderr();
    const int status = RunGame(o);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(status, 0);
    EXPECT_NE(err.find((content / "catalogue.json").string()), std::string::npos) << err;
}

TEST_F(RunSafety, ALevelMissingFromTheContentFolderIsNamedByItsFile) {
    const fs::path content = dir / "content";
    fs::create_directories(content);
    fs::copy_file(fs::path(DIRTLINE_SOURCE_DIR) / "content" / "catalogue.json", content / "catalogue.json");
    LaunchOptions o = Options();
    o.contentDir = content.string();
    o.level = "test_track";
    o.frames = 5;
    testing::internal::CaptureStderr();
    const int status = RunGame(o);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.find((content / "levels" / "test_track.json").string()), std::string::npos) << err;
}

TEST_F(RunSafety, AClosedPipeOnStandardErrorDoesNotEndTheGame) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    ::close(pipeEnds[0]);  // nobody reads
    const int savedStderr = ::dup(2);
    ::dup2(pipeEnds[1], 2);
    ::close(pipeEnds[1]);

    LaunchOptions o = Options();
    o.level = "no_such_level_9";  // a message on standard error, and exit status 2
    const int refused = RunGame(o);
    o.level = "test_track";
    o.frames = 30;
    const int rode = RunGame(o);

    ::dup2(savedStderr, 2);
    ::close(savedStderr);
    std::cerr.clear();
    EXPECT_EQ(refused, 2);
    EXPECT_EQ(rode, 0);
}

TEST_F(RunSafety, APreferencesWriteThatKeepsFailingIsLoggedRarely) {
    // prefs.json leads into a folder that is not there: there are no preferences yet, and every
    // write of them fails.
    fs::create_directories(dir / "data");
    fs::create_symlink(dir / "gone" / "prefs.json", dir / "data" / "prefs.json");
    engine::Log::SetEchoToStderr(false);
    LaunchOptions o = Options();
    o.level = "test_track";
    o.frames = 900;
    ASSERT_EQ(RunGame(o), 0);
    std::ifstream log(dir / "data" / "dirtline.log");
    int lines = 0, failures = 0;
    for (std::string line; std::getline(log, line);) {
        ++lines;
        if (line.find("prefs.json") != std::string::npos && line.find("PlayerPrefs") != std::string::npos) ++failures;
    }
    EXPECT_GE(failures, 1) << "the failure is in the log";
    EXPECT_LE(failures, 16) << "and not once a frame";
    EXPECT_LT(lines, 200);
}

}  // namespace
}  // namespace dirtline
