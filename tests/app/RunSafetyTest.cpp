// The game run from its command line when things around it go wrong: a stopped game clock, a
// folder given as a file, an unusable catalogue, a closed pipe on standard error, a data folder
// that cannot take the preferences or holds folders and pipes where its files go, and a file
// size limit. Every run must end, and say why when it fails.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "app/LaunchOptions.h"
#include "engine/core/Log.h"
#include "engine/platform/ContentFolder.h"
#include "engine/platform/FileIO.h"
#include "tests/TestFolder.h"

namespace dirtline {
namespace {

namespace fs = std::filesystem;

struct RunSafety : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = FreshTestFolder("runsafety");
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

// What stands in the data folder where a file of the game goes and is no file (a folder, a pipe,
// which would hold the game up at the first read or write): it is moved aside whole and named
// in the log, the run plays to its end, and the progress already saved stays.
TEST_F(RunSafety, WhatIsNoFileInTheDataFolderIsMovedAsideAndTheGamePlaysOn) {
    struct Case {
        const char* file;
        const char* label;  // what the moved copy is called after
    };
    const Case cases[] = {{"Save.sav", "unreadable"},
                          {"prefs.json", "unusable"},
                          {"games-services.sqlite3", "unusable"},
                          {"dirtline.log", "unusable"}};
    engine::Log::SetEchoToStderr(false);
    for (const Case& c : cases)
        for (const char* kind : {"folder", "pipe"}) {
            const std::string what = std::string(c.file) + " as a " + kind;
            // A folder of its own each time: the game keeps its services store open for the
            // folder it was opened in, as one run of the game does.
            const fs::path data = dir / (std::string("data-") + c.file + "-" + kind);
            fs::create_directories(data);
            if (std::string(c.file) != "Save.sav")
                std::ofstream(data / "Save.sav") << R"({"IntValues": {"numRunsCompleted": 7}})";
            const fs::path there = data / c.file;
            if (std::string(kind) == "folder") {
                fs::create_directories(there / "inside");
            } else {
                ASSERT_EQ(::mkfifo(there.c_str(), 0644), 0);
            }
            LaunchOptions o = Options();
            o.reportFile.clear();
            o.dataDir = data.string();
            o.level = "test_track";
            o.frames = 60;
            EXPECT_EQ(RunGame(o), 0) << what;

            const fs::path aside = there.string() + "." + c.label + "-1";
            EXPECT_TRUE(std::string(kind) == "folder" ? fs::is_directory(aside / "inside") : fs::is_fifo(aside))
                << what << ": not kept whole as " << aside;
            std::ifstream logFile(data / "dirtline.log");
            const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
            EXPECT_NE(log.find(aside.string()), std::string::npos) << what << ": the log does not say where it went\n" << log;
            if (std::string(c.file) != "Save.sav") {
                const std::string save = engine::FileIO::ReadWholeFile((data / "Save.sav").string()).value_or("");
                EXPECT_NE(save.find("\"numRunsCompleted\": 7"), std::string::npos) << what << ": the progress went\n" << save;
            }
        }
}

// A file size limit (ulimit -f) turns writes past it into a signal that ends the process unless
// it is ignored: the game must fail those writes, say so and play on.
TEST_F(RunSafety, AFileSizeLimitFailsTheWritesPastItButNeverEndsTheGame) {
    // A save file larger than the limit: the game reads it, and every write of it fails.
    fs::create_directories(dir / "data");
    std::string save = "{\"IntValues\": {\"numRunsCompleted\": 7";
    for (int i = 0; i < 400; ++i) save += ", \"Level score " + std::to_string(i) + "\": " + std::to_string(i);
    save += "}}";
    std::ofstream(dir / "data" / "Save.sav") << save;
    LaunchOptions o = Options();
    o.reportFile.clear();
    o.level = "test_track";
    o.frames = 60;
    auto runLimited = [&o] {
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = 4 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(RunGame(o));
    };
    ASSERT_GT(save.size(), 4u * 1024);
    EXPECT_EXIT(runLimited(), ::testing::ExitedWithCode(0), "");
    std::ifstream logFile(dir / "data" / "dirtline.log");
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("File too large"), std::string::npos) << "the failed write is not said\n" << log;
    EXPECT_EQ(engine::FileIO::ReadWholeFile((dir / "data" / "Save.sav").string()).value_or(""), save)
        << "the save file did not stay as it was";
}

}  // namespace
}  // namespace dirtline
