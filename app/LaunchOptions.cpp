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
