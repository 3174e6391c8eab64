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
    std::string contentDir;  // the game's content folder (default: found next to the executable)
    std::string screenshotFile;            // write a frame to this PNG
    std::optional<int> screenshotFrame;    // which frame (default: the last of --frames, else 1)
    std::string inputFile;   // a script of timed input events to play
    std::string recordFile;  // where to write the run's input as a replayable script
    std::string level;       // a level identifier ("starter_1") or level scene name ("test_track") to open
    std::string levelFile;   // a level file from anywhere to open
    bool watch = false;      // reload the level file when it changes
    std::string reportFile;  // where to write the run's report (JSON) when it ends
    std::string replayFile;        // a replay to play (headless: re-simulated at full speed)
    std::string verifyReplayFile;  // a replay to re-simulate headless and check against its stored result
    std::string saveReplayFile;    // where to write the run's replay when it ends
    std::string traceFile;   // where to write one CSV row per physics step when the run ends
    std::string audioLogFile;  // where to write what the run played (CSV) when it ends
    int windowWidth = 1280;  // the window's size in screen units (--window-size WxH)
    int windowHeight = 720;
};

// The sides a window may have. Very small windows (a thumbnail, a watch) still lay out and draw.
inline constexpr int kSmallestWindowSide = 32;
inline constexpr int kLargestWindowSide = 8192;

// Reads "WxH" (each side kSmallestWindowSide to kLargestWindowSide) into width and height;
// false when it is not that.
bool ParseWindowSize(const std::string& text, int& width, int& height);

// Parses the command line. On --help prints the help and returns exit status 0 in exitCode;
// on a bad flag or value prints a clear message and returns 2; otherwise leaves exitCode empty.
LaunchOptions ParseCommandLine(int argc, char** argv, std::optional<int>& exitCode);

}  // namespace dirtline
