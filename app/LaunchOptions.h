#pragma once
// What the command line asked for.
#include <optional>
#include <string>
#include <vector>

namespace dirtline {

struct LaunchOptions {
    bool headless = false;
    bool offscreen = false;
    bool dev = false;
    std::optional<int> frames;
    std::optional<double> seconds;
    std::string scene;
    std::string dataDir;
};

// Parses the command line. On --help prints the help and returns exit status 0 in exitCode;
// on a bad flag or value prints a clear message and returns 2; otherwise leaves exitCode empty.
LaunchOptions ParseCommandLine(int argc, char** argv, std::optional<int>& exitCode);

}  // namespace dirtline
