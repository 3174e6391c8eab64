#include "app/GameApp.h"

#include <SDL2/SDL.h>

#include <iostream>

#include "app/WindowLoop.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"
#include "game/scenes/GameScenes.h"

namespace dirtline {

namespace {

bool LimitReached(const LaunchOptions& o) {
    if (o.frames && engine::Time::frameCount >= *o.frames) return true;
    if (o.seconds && engine::Time::timeExact + 1e-9 >= *o.seconds) return true;
    return false;
}

}  // namespace

int RunGame(const LaunchOptions& options) {
    auto folder = engine::DataFolder::Prepare(options.dataDir);
    if (!folder) {
        std::cerr << "dirtline: no usable data folder\n";
        return 1;
    }
    engine::Application::persistentDataPath = *folder;
    engine::Application::isHeadless = options.headless;
    if (options.dev) engine::Application::isDevelopmentBuild = true;
    engine::Log::OpenFile(engine::DataFolder::PathOf(*folder, "dirtline.log"));

    engine::PreferenceStore prefs(engine::DataFolder::PathOf(*folder, "prefs.json"));
    prefs.Load();
    engine::PlayerPrefs::Use(&prefs);

    int status = 0;
    {
        engine::Runtime runtime;
        RegisterGameScenes(runtime);
        std::string first = options.scene.empty() ? StartupSceneName() : options.scene;
        if (!runtime.HasScene(first)) {
            std::cerr << "dirtline: there is no scene called \"" << first << "\"\n";
            engine::PlayerPrefs::Use(nullptr);
            return 2;
        }
        runtime.LoadSceneNow(first);

        if (options.headless) {
            // Headless: fixed 1/60 s frames, as fast as the machine allows.
            while (!runtime.quitRequested() && !LimitReached(options)) {
                runtime.Frame(1.0 / 60.0);
                prefs.Save();
            }
        } else {
            status = RunWindowLoop(runtime, options, [&] { return LimitReached(options); });
        }
        runtime.Shutdown();
    }
    prefs.Save();
    engine::PlayerPrefs::Use(nullptr);
    engine::Log::CloseFile();
    return status;
}

}  // namespace dirtline
