#include "app/GameApp.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/WindowLoop.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/ContentFolder.h"
#include "engine/core/Time.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/audio/UiSound.h"
#include "engine/ui/UISystem.h"
#include "engine/input/DesktopInputDevices.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptInputSource.h"
#include "engine/platform/BackgroundWriter.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/RepeatedFailure.h"
#include "engine/render/Screen.h"
#include "engine/services/GameServicesStore.h"
#include "app/LevelFileWatcher.h"
#include "app/ReplayRun.h"
#include "app/RunReport.h"
#include "engine/platform/FileIO.h"
#include "game/riding/RideTrace.h"
#include "game/corvid-utilities/reviews/CorvidReviews.h"
#include "game/progression/GameManager.h"
#include "game/progression/LevelCatalogue.h"
#include "game/scenes/DirectLevel.h"
#include "game/scenes/LevelFile.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/GameScenes.h"
#include "game/replay/ReplayControls.h"
#include "game/replay/ReplayPlayer.h"

namespace dirtline {

namespace {

// What --frames and --seconds count: the frames this loop drove and the time handed to them
// (1/60 s a frame headless, the real clock in a window). Not the game clock, which a pause panel
// or a tutorial card stops and a replay sets back to its own start, so that every run ends.
struct RunLength {
    int frames = 0;
    double seconds = 0.0;
};

// A log the run writes when it ends (--trace, --audio-log): a log that cannot be written is
// said, and fails a run that had not failed otherwise.
void WriteRunLog(const std::string& path, const std::string& text, const char* what, int& status) {
    std::string error;
    if (engine::FileIO::WriteWholeFileAtomic(path, text, &error)) return;
    std::cerr << "dirtline: cannot write " << what << ": " << error << "\n";
    if (status == 0) status = 1;
}

// The run's log in the data folder. What stands there that is not a plain file is moved aside
// first: a pipe would hold the game at its first line until something read it, and a folder or a
// link to a device would lose every line.
void OpenRunLog(const std::string& folder) {
    const std::string path = engine::DataFolder::PathOf(folder, "dirtline.log");
    std::error_code ec;
    const bool there = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
    const bool usable = !there || std::filesystem::is_regular_file(path, ec);
    std::optional<std::string> aside;
    std::string error;
    if (!usable) aside = engine::FileIO::MoveAside(path, "unusable", &error);
    engine::Log::OpenFile(usable || aside ? path : std::string());
    if (!usable)
        engine::Log::Warning("Log", path + " is not a plain file; " +
                                        (aside ? "it is kept as " + *aside + " and a new log is begun"
                                               : "it could not be moved aside (" + error + "), so this run keeps no log"));
}

bool LimitReached(const LaunchOptions& o, const RunLength& run) {
    if (o.frames && run.frames >= *o.frames) return true;
    if (o.seconds && run.seconds + 1e-9 >= *o.seconds) return true;
    return false;
}

// Bindings from content/input.json, a script to play, a recording to write, the devices of a
// windowed run. False (with the message printed) when the script cannot be used.
bool SetUpInput(engine::Runtime& runtime, const LaunchOptions& o) {
    auto& input = runtime.Service<engine::InputSystem>();
    std::string why;
    if (auto bindings = engine::InputBindings::Load(engine::ContentFolder::Path("input.json"), why))
        input.bindings = std::move(*bindings);
    else
        engine::Log::Error("Input", why);
    if (!o.inputFile.empty()) {
        engine::InputScriptError error;
        auto script = engine::InputScript::Load(o.inputFile, error);
        if (!script || !script->Check(input.bindings, o.inputFile, error)) {
            std::cerr << "dirtline: " << error.Describe() << "\n";
            return false;
        }
        input.AddSource(std::make_unique<engine::ScriptInputSource>(std::move(*script)));
    }
    if (!o.recordFile.empty()) input.StartRecording(o.recordFile);
    if (!o.headless) input.AddSource(std::make_unique<engine::DesktopInputDevices>(runtime, input.bindings));
    auto& audio = runtime.Service<engine::AudioSystem>();  // the null back end when headless or without a device
    audio.sounds.CheckAll();  // a damaged sound is said now, not when (or if) it is first played
    // Interface sounds (button clicks) play through the audio service at the interface volume.
    runtime.Service<engine::UISystem>().soundPlayer = [&audio](const std::string& clip, float volume) {
        engine::UiSound::Play(audio.sounds.Get(clip), volume);
    };
    return true;
}

// The scene --level or --level-file asks for: a level identifier ("starter_1") goes to its
// scene ("1_starter"), a scene name ("test_track") is taken as it is, and a level file is
// checked and registered under its own name. Empty (with the message printed) when refused.
std::string ChosenLevelScene(engine::Runtime& runtime, const LaunchOptions& o) {
    if (!o.levelFile.empty()) {
        std::string error;
        std::string scene = RegisterLevelFile(runtime, o.levelFile, error);
        if (scene.empty()) std::cerr << "dirtline: level refused: " << error << "\n";
        return scene;
    }
    if (runtime.HasScene(o.level)) return o.level;
    for (const LevelCatalogue::Level& level : LevelCatalogue::Levels())
        if (o.level == level.identifier) {
            if (runtime.HasScene(level.sceneName)) return level.sceneName;
            std::cerr << "dirtline: level \"" << o.level << "\" has no level file (" << LevelFilePath(level.sceneName)
                      << ")\n";
            return {};
        }
    std::cerr << "dirtline: there is no level called \"" << o.level << "\" (no such identifier, and no "
              << LevelFilePath(o.level) << ")\n";
    return {};
}

}  // namespace

int RunGame(const LaunchOptions& options) {
    // A closed pipe on standard error (the game's output piped into a program that has ended)
    // must not end the game: writes to it just fail.
    std::signal(SIGPIPE, SIG_IGN);
    // Nor must a file size limit (ulimit -f): a write past it fails and is reported like a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    if (!options.contentDir.empty()) engine::ContentFolder::SetRoot(options.contentDir);
    if (!engine::ContentFolder::Holds(engine::ContentFolder::Root())) {
        std::cerr << "dirtline: "
                  << (options.contentDir.empty() ? engine::ContentFolder::MissingMessage()
                                                 : "no content (catalogue.json) in " + engine::ContentFolder::Root())
                  << "\n";
        return 2;
    }
    // A replay from the command line plays in a data folder of its own unless one is named.
    std::optional<int> replayExit;
    std::optional<ReplayRun> replayRun = ReplayRun::Open(options, replayExit);
    if (replayExit) return *replayExit;
    auto folder = engine::DataFolder::Prepare(replayRun ? replayRun->dataDir() : options.dataDir);
    if (!folder) {
        // Said with the folder and the fault by Prepare; a folder that cannot be had is a bad value.
        std::cerr << "dirtline: no usable data folder\n";
        return 2;
    }
    engine::Application::persistentDataPath = *folder;
    engine::Application::isHeadless = options.headless;
    if (options.dev) engine::Application::isDevelopmentBuild = true;
    OpenRunLog(*folder);

    // Saves, preferences and records are written off the main loop; whatever is queued lands
    // before the game exits, on every way out (the writer waits for it when it goes).
    engine::BackgroundWriter writer;
    engine::BackgroundWriter::Use(&writer);
    engine::PreferenceStore prefs(engine::DataFolder::PathOf(*folder, "prefs.json"));
    prefs.Load();
    engine::PlayerPrefs::Use(&prefs);

    int status = 0;
    {
        engine::Runtime runtime;
        RegisterGameScenes(runtime);
        // Every level run is recorded; the best ones are kept, and the panels can replay them.
        ReplayControls::Install(runtime);
        std::string first = options.scene.empty() ? StartupSceneName() : options.scene;
        if (!options.level.empty() || !options.levelFile.empty()) {
            first = ChosenLevelScene(runtime, options);
            if (first.empty()) {
                engine::PlayerPrefs::Use(nullptr);
                return 2;
            }
        }
        RunReport report;
        std::unique_ptr<LevelFileWatcher> watcher;
        if (options.watch) watcher = std::make_unique<LevelFileWatcher>(options.levelFile, first);
        const auto started = std::chrono::steady_clock::now();
        auto watch = [&] {
            if (watcher)
                watcher->Poll(runtime, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        };
        std::unique_ptr<RideTrace> trace;
        if (!options.traceFile.empty()) trace = std::make_unique<RideTrace>(runtime);
        if (!runtime.HasScene(first)) {
            std::cerr << "dirtline: there is no scene called \"" << first << "\"\n";
            engine::PlayerPrefs::Use(nullptr);
            return 2;
        }
        if (!SetUpInput(runtime, options)) {
            engine::PlayerPrefs::Use(nullptr);
            return 2;
        }
        // What the run plays is noted from its first sound.
        if (!options.audioLogFile.empty()) runtime.Service<engine::AudioSystem>().StartRecording();
        if (!options.level.empty() || !options.levelFile.empty()) PrepareDirectLevel(runtime, options.level);
        if (replayRun) PrepareDirectLevel(runtime, replayRun->replay().levelScene);
        // The review prompt's launch and day counts, once per start of the game.
        Corvidworks::Utilities::CorvidReviews::Initialize();
        // The screen a window of --window-size gives, letterbox and all, from the first frame on
        // (headless runs keep it; a window's own drawable size takes over once it draws).
        engine::Screen::SetWindowSize(options.windowWidth, options.windowHeight);
        if (!replayRun) {
            runtime.LoadSceneNow(first);
        } else if (!replayRun->Start(runtime, options.headless)) {
            writer.Flush();
            runtime.Shutdown();
            engine::PlayerPrefs::Use(nullptr);
            return replayRun->verify() ? 1 : 2;
        }

        if ((options.headless || (replayRun && replayRun->verify())) && options.screenshotFile.empty()) {
            // Headless: fixed 1/60 s frames, as fast as the machine allows, and no GL at all
            // (a screenshot asked for headless is drawn through the offscreen driver instead).
            // Preferences changed during the frame are written at its end; a write that keeps
            // failing is retried less and less often.
            engine::RepeatedFailure prefsWrites("PlayerPrefs");
            RunLength run;
            while (!runtime.quitRequested() && !LimitReached(options, run) && !(replayRun && replayRun->done(runtime))) {
                DriveFrame(runtime, 1.0 / 60.0);
                ++run.frames;
                run.seconds += 1.0 / 60.0;
                report.Sample(runtime);
                watch();
                if (prefs.dirty() && prefsWrites.Due()) {
                    if (prefs.Save())
                        prefsWrites.Succeeded();  // the store logs its own failures and recovery
                    else
                        prefsWrites.Failed();
                }
            }
        } else {
            RunLength run;
            const auto began = std::chrono::steady_clock::now();
            status = RunWindowLoop(runtime, options, [&] {
                report.Sample(runtime);
                watch();
                // Asked before each frame: the frames counted are the ones already drawn.
                run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
                const bool enough = LimitReached(options, run);
                ++run.frames;
                return enough;
            });
        }
        if (replayRun && replayRun->verify()) status = replayRun->Verdict(runtime);
        if (!options.saveReplayFile.empty() && !ReplayRun::SaveRun(runtime, options.saveReplayFile) && status == 0)
            status = 1;
        if (!options.reportFile.empty()) {
            std::string reportError;
            if (!report.Write(options.reportFile, runtime, reportError)) {
                std::cerr << "dirtline: cannot write the report: " << reportError << "\n";
                if (status == 0) status = 1;
            }
        }
        if (auto* heard = runtime.Service<engine::AudioSystem>().recording())
            WriteRunLog(options.audioLogFile, heard->Csv(), "the audio log", status);
        if (trace) {
            WriteRunLog(options.traceFile, trace->Csv(), "the trace", status);
            trace.reset();
        }
        std::string recordError;
        if (!runtime.Service<engine::InputSystem>().SaveRecording(&recordError)) {
            engine::Log::Error("Input", recordError);
            if (status == 0) status = 1;
        }
        // A catalogue that cannot be used stops the game at start-up; that run has failed.
        if (GameManager::Instance && !GameManager::Instance->catalogueError.empty()) {
            std::cerr << "dirtline: the level catalogue cannot be used: " << GameManager::Instance->catalogueError << "\n";
            status = 2;
        }
        // Queued writes land and answer while the components that asked for them still live.
        engine::GameServicesStore::FlushMain();
        writer.Flush();
        runtime.Shutdown();
        Corvidworks::Utilities::CorvidReviews::Shutdown();
    }
    prefs.Save();
    writer.Flush();
    engine::PlayerPrefs::Use(nullptr);
    engine::Log::CloseFile();
    return status;
}

}  // namespace dirtline
