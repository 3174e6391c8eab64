// Every flag given a value it cannot use (missing, empty, huge, negative, not a number, a folder
// where a file goes) stops the game with status 2 and a message naming the flag, never later.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/LaunchOptions.h"
#include "tests/TestFolder.h"

namespace dirtline {
namespace {

namespace fs = std::filesystem;

struct CommandLine : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = FreshTestFolder("cli");
        fs::create_directories(dir / "folder");
        std::ofstream(dir / "file.txt") << "not a folder";
        ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string At(const std::string& name) const { return (dir / name).string(); }

    // The exit status the parse asked for (none: the game would run), and what it said.
    std::optional<int> Parse(std::vector<std::string> args, std::string& said) {
        args.insert(args.begin(), "dirtline");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        std::optional<int> exit;
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        ParseCommandLine(static_cast<int>(argv.size()), argv.data(), exit);
        testing::internal::GetCapturedStdout();
        said = testing::internal::GetCapturedStderr();
        return exit;
    }
};

TEST_F(CommandLine, EveryBadValueStopsWithStatusTwoNamingTheFlag) {
    const std::string numbers[] = {"--frames", "--seconds", "--screenshot-frame"};
    const std::string notNumbers[] = {"", "-1", "0", "nan", "NaN", "inf", "-inf", "abc", "1e400", "12abc",
                                      "99999999999999999999999", std::string(5000, '9')};
    std::vector<std::vector<std::string>> refused;
    for (const std::string& flag : numbers) {
        refused.push_back({flag});  // the value missing
        for (const std::string& value : notNumbers) refused.push_back({flag, value});
    }
    for (const char* size : {"", "0x0", "-640x480", "nanxnan", "64", "640x", "x480", "100000x100000", "640x480x2",
                             "99999999999999999999x480"})
        refused.push_back({"--window-size", size});
    refused.push_back({"--window-size"});
    // Every flag that names something: missing or empty.
    for (const char* flag : {"--scene", "--data-dir", "--content-dir", "--screenshot", "--input", "--record", "--level",
                             "--level-file", "--report", "--replay", "--verify-replay", "--save-replay", "--trace",
                             "--audio-log"}) {
        refused.push_back({flag});
        refused.push_back({flag, ""});
    }
    // Files the run writes, named where no file can go.
    for (const char* flag : {"--screenshot", "--record", "--report", "--save-replay", "--trace", "--audio-log"}) {
        refused.push_back({flag, At("folder")});
        refused.push_back({flag, At("pipe")});
        refused.push_back({flag, At("no-such-folder/out.txt")});
    }
    // Folders named where a file is.
    for (const char* flag : {"--data-dir", "--content-dir"}) {
        refused.push_back({flag, At("file.txt")});
        refused.push_back({flag, At("pipe")});
    }
    refused.push_back({"--watch"});  // only with --level-file
    refused.push_back({"--no-such-flag"});
    refused.push_back({"--frames=1.5"});

    for (const auto& args : refused) {
        std::string said;
        std::string shown;
        for (const auto& a : args) shown += "[" + a.substr(0, 40) + "] ";
        EXPECT_EQ(Parse(args, said), 2) << shown;
        EXPECT_NE(said.find(args[0].substr(0, args[0].find('='))), std::string::npos) << shown << "\n" << said;
    }
}

TEST_F(CommandLine, UsableValuesAreTakenAsGiven) {
    std::string said;
    const std::vector<std::vector<std::string>> taken = {
        {"--frames", "1"},
        {"--seconds", "0.5"},
        {"--window-size", "64x48"},
        {"--report", At("report.json")},        // a new file in a folder that is there
        {"--report", At("file.txt")},           // an old file, replaced at the end
        {"--data-dir", At("new/data")},         // made when the game starts
        {"--data-dir", At("folder")},
        {"--scene", "anything"},                // a scene is looked up when the game starts
    };
    for (const auto& args : taken) EXPECT_FALSE(Parse(args, said)) << args[0] << " " << args[1] << "\n" << said;
}

}  // namespace
}  // namespace dirtline
