/*
 * Turns argv into a LaunchOptions. CLI11 writes each value straight into a field of one struct and
 * applies the range checks while it parses; CheckValues then makes the checks that need the
 * finished parse or a look at the disk. Both refuse by throwing a CLI error, which
 * ParseCommandLine turns into a message and an exit code. The options are returned even after a
 * refusal, perhaps half filled, so the caller has to look at exitCode before using them.
 */
#include "app/LaunchOptions.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <utility>

namespace dirtline {

// Splits at the first x of either case, so a second one, as in "1x2x3", lands in the height and
// fails the digit test. The caller's width and height are written only once both sides have
// passed, so a refused text leaves them as they were.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    // Each side must have one to five characters: "1920x1080" has its x at 4 and leaves 9 - 4 - 1
    // = 4 for the height, while "x720" and "1920x" are refused. Five digits give at most 99999, so
    // std::stoi below cannot throw for a number too large for an int.
    if (x == std::string::npos || x == 0 || x + 1 >= text.size() || x > 5 || text.size() - x - 1 > 5) return false;
    auto side = [](const std::string& digits, int& out) {
        // std::stoi alone would take a sign or leading spaces and ignore trailing letters; with
        // this test " 640", "+640" and "640px" are all refused.
        if (digits.find_first_not_of("0123456789") != std::string::npos) return false;
        out = std::stoi(digits);
        return out >= kSmallestWindowSide && out <= kLargestWindowSide;
    };
    int w = 0, h = 0;
    if (!side(text.substr(0, x), w) || !side(text.substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

namespace {

const char* KindOf(std::filesystem::file_type type) {
    switch (type) {
        case std::filesystem::file_type::directory: return "a folder";
        case std::filesystem::file_type::character:
        case std::filesystem::file_type::block: return "a device";
        case std::filesystem::file_type::fifo: return "a pipe";
        case std::filesystem::file_type::socket: return "a socket";
        default: return "not a regular file";
    }
}

// Why a file the run writes when it ends could never be written there; empty when it can be.
// Said at the start, so that a long run is not played for nothing.
std::string OutputFault(const std::string& path) {
    namespace fs = std::filesystem;
    // With an error_code the filesystem calls report a failed lookup through their result instead
    // of throwing, so a path that does not exist yet simply goes on to the folder test.
    std::error_code ec;
    // fs::status follows links, so a link is judged by what it points to: one that leads to a
    // regular file passes, one that leads to a device does not.
    const fs::file_status status = fs::status(path, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) return "it is " + std::string(KindOf(status.type())) + ", not a file";
    // A bare name such as "report.json" has an empty parent path, which is_directory would not
    // accept; "." stands in for it, because the file will be written in the current folder.
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    if (!fs::is_directory(folder, ec)) return "there is no folder " + folder.string() + " to write it in";
    return {};
}

// Values a range check lets through, and the values that name something: given empty, they
// name nothing, which is never what was meant.
void CheckValues(const CLI::App& app, const LaunchOptions& o) {
    // NaN passes every range check (no comparison with it holds), and a run of NaN seconds never ends.
    if (o.seconds && !std::isfinite(*o.seconds)) throw CLI::ValidationError("--seconds", "it is not a number");
    // Needed because an empty string in LaunchOptions means "not asked for": without this test
    // --level "" would be silently ignored. The count tells a flag given with an empty value from
    // one left out. A new option that names something belongs in this list too.
    const std::pair<const char*, const std::string*> named[] = {
        {"--scene", &o.scene},           {"--data-dir", &o.dataDir},          {"--content-dir", &o.contentDir},
        {"--screenshot", &o.screenshotFile}, {"--input", &o.inputFile},     {"--record", &o.recordFile},
        {"--level", &o.level},           {"--level-file", &o.levelFile},      {"--report", &o.reportFile},
        {"--replay", &o.replayFile},     {"--verify-replay", &o.verifyReplayFile}, {"--save-replay", &o.saveReplayFile},
        {"--trace", &o.traceFile},       {"--audio-log", &o.audioLogFile}};
    for (const auto& [flag, value] : named)
        if (app.count(flag) > 0 && value->empty()) throw CLI::ValidationError(flag, "the value is empty");
    // Just the options whose files the run writes; those it reads are left to their loaders. An
    // empty value here can only mean that the flag was left out, since the loop above has refused
    // the other case.
    const std::pair<const char*, const std::string*> written[] = {
        {"--screenshot", &o.screenshotFile}, {"--record", &o.recordFile}, {"--report", &o.reportFile},
        {"--save-replay", &o.saveReplayFile}, {"--trace", &o.traceFile},  {"--audio-log", &o.audioLogFile}};
    for (const auto& [flag, value] : written) {
        if (value->empty()) continue;
        if (const std::string fault = OutputFault(*value); !fault.empty())
            throw CLI::ValidationError(flag, "cannot write " + *value + ": " + fault);
    }
    // Only something that exists and is not a folder is refused here. A missing folder passes:
    // RunGame hands the data folder to DataFolder::Prepare and tests the content folder for its
    // catalogue.
    for (const auto& [flag, value] : {std::pair{"--data-dir", &o.dataDir}, std::pair{"--content-dir", &o.contentDir}}) {
        std::error_code ec;
        const auto status = std::filesystem::status(*value, ec);
        if (!value->empty() && std::filesystem::exists(status) && !std::filesystem::is_directory(status))
            throw CLI::ValidationError(flag, *value + " is " + KindOf(status.type()) + ", not a folder");
    }
}

}  // namespace

// The exit code is set only when the program should stop: 0 after --help, 2 after a refusal.
// RunGame also returns 2 for things it finds wrong later, such as an unknown scene.
LaunchOptions ParseCommandLine(int argc, char** argv, std::optional<int>& exitCode) {
    // The options below hold references to the fields of this object, so it is declared before the
    // app and must stay in place until parsing is done.
    LaunchOptions o;
    CLI::App app{"dirtline: a side-view BMX trick-riding game", "dirtline"};
    app.add_flag("--headless", o.headless, "run with no window and no audio device (null back ends)");
    app.add_flag("--offscreen", o.offscreen, "render into an offscreen context, with no display");
    app.add_flag("--dev", o.dev, "development build behaviour (extra logging)");
    // The field is an optional, so leaving the flag out means no limit, and no special number is
    // needed for that. The range starts at 1, so a limit of zero frames is refused.
    app.add_option("--frames", o.frames, "stop after this many frames")->check(CLI::Range(1, 1000000000));
    app.add_option("--seconds", o.seconds,
                   "stop after this many seconds of unscaled time (1/60 s a frame headless, the real clock in a "
                   "window): pauses and slow motion count as they pass")
        ->check(CLI::Range(0.001, 1.0e9));
    app.add_option("--scene", o.scene, "the first scene to load (default: the start-up scene)");
    app.add_option("--data-dir", o.dataDir, "the data folder (default: $XDG_DATA_HOME/dirtline)");
    app.add_option("--content-dir", o.contentDir, "the game's content folder (default: $DIRTLINE_CONTENT_DIR, else found beside the executable)");
    app.add_option("--screenshot", o.screenshotFile, "write a frame to this PNG file (then stop, unless --frames or --seconds)");
    app.add_option("--screenshot-frame", o.screenshotFrame, "the frame --screenshot saves (default: the last of --frames, else 1)")
        ->check(CLI::Range(1, 1000000000));
    app.add_option("--input", o.inputFile,
                   "play a script of timed input events (one per line: TIME EVENT; a value out of range, such as "
                   "a tilt beyond -1 or 1, stops the run with its line number)");
    app.add_option("--record", o.recordFile, "write the run's input to FILE, replayable with --input");
    app.add_option("--level", o.level, "open a level directly: an identifier such as starter_1, or test_track");
    auto* levelFile =
        app.add_option("--level-file", o.levelFile, "open the level in this file (checked first; a bad file is refused)");
    // needs() makes --watch without --level-file a parse error, so the watcher RunGame creates has
    // a path to look at.
    app.add_flag("--watch", o.watch,
                 "with --level-file: reload the level whenever the file changes, keeping the camera where it is "
                 "(a changed file that fails its checks is reported and the level stays as it was)")
        ->needs(levelFile);
    app.add_option("--report", o.reportFile, "write a JSON report of the run to FILE when it ends");
    app.add_option("--replay", o.replayFile,
                   "play a replay file (with --headless it is re-simulated at full speed; --report writes the report "
                   "the run had)");
    app.add_option("--verify-replay", o.verifyReplayFile,
                   "re-simulate a replay headless and say whether its stored result (finish, time, score) is "
                   "reproduced: exit 0 when it is, 1 when not");
    app.add_option("--save-replay", o.saveReplayFile, "write the level run's replay to FILE when the run ends");
    app.add_option("--trace", o.traceFile, "write one CSV row per physics step (the ride's state) to FILE when the run ends");
    app.add_option("--audio-log", o.audioLogFile,
                   "write what the run played to FILE when it ends: one CSV row per start, pause and stop of a "
                   "sound and per change of the gain it is heard at");
    // One value fills two fields, so this option goes through a function, called during the parse.
    // What it throws reaches the handlers below like any other bad value, and the default size is
    // still in place then.
    app.add_option_function<std::string>(
           "--window-size",
           [&o](const std::string& text) {
               if (!ParseWindowSize(text, o.windowWidth, o.windowHeight))
                   throw CLI::ValidationError("--window-size", "\"" + text + "\" is not WxH with each side " +
                                                                  std::to_string(kSmallestWindowSide) + " to " +
                                                                  std::to_string(kLargestWindowSide));
           },
           "the window's size, such as 1920x1080 (default 1280x720); offscreen runs draw at exactly this size. "
           "A window narrower than 4:3 or wider than 12:5 shows the game in its largest centred rectangle of "
           "such a shape, between black bars; headless runs lay out for that rectangle too")
        ->type_name("WxH");
    // CheckValues stands inside the try so that its refusals are printed the same way as CLI11's
    // own. CallForHelp derives from ParseError and must be caught first; in the other order --help
    // would be reported as an error with status 2. It also leaves the parse early, so --help works
    // without the checks on values.
    try {
        app.parse(argc, argv);
        CheckValues(app, o);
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
