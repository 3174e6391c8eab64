#include "app/LaunchOptions.h"

#include <CLI/CLI.hpp>
#include <iostream>

namespace dirtline {

LaunchOptions ParseCommandLine(int argc, char** argv, std::optional<int>& exitCode) {
    LaunchOptions o;
    CLI::App app{"dirtline: a side-view BMX trick-riding game", "dirtline"};
    app.add_flag("--headless", o.headless, "run with no window and no audio device (null back ends)");
    app.add_flag("--offscreen", o.offscreen, "render into an offscreen context, with no display");
    app.add_flag("--dev", o.dev, "development build behaviour (extra logging)");
    app.add_option("--frames", o.frames, "stop after this many frames")->check(CLI::Range(1, 1000000000));
    app.add_option("--seconds", o.seconds, "stop after this many seconds of game time")->check(CLI::Range(0.001, 1.0e9));
    app.add_option("--scene", o.scene, "the first scene to load (default: the start-up scene)");
    app.add_option("--data-dir", o.dataDir, "the data folder (default: $XDG_DATA_HOME/dirtline)");
    app.add_option("--screenshot", o.screenshotFile, "write a frame to this PNG file (then stop, unless --frames or --seconds)");
    app.add_option("--screenshot-frame", o.screenshotFrame, "the frame --screenshot saves (default: the last of --frames, else 1)")
        ->check(CLI::Range(1, 1000000000));
    app.add_option("--input", o.inputFile, "play a script of timed input events (one per line: TIME EVENT)");
    app.add_option("--record", o.recordFile, "write the run's input to FILE, replayable with --input");
    app.add_option("--level", o.level, "open a level directly: an identifier such as starter_1, or test_track");
    app.add_option("--level-file", o.levelFile, "open the level in this file (checked first; a bad file is refused)");
    app.add_option("--report", o.reportFile, "write a JSON report of the run to FILE when it ends");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        std::cout << app.help();
        exitCode = 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "dirtline: " << e.what() << "\n" << "Run 'dirtline --help' for the options.\n";
        exitCode = 2;
    }
    return o;
}

}  // namespace dirtline
