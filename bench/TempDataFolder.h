#pragma once
// A data folder of the benchmark's own under the system's temporary folder, so a run saves
// nothing into the working folder or the player's data; removed at the end.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/platform/PreferenceStore.h"

namespace bench {

struct TempDataFolder {
    std::filesystem::path folder;
    std::unique_ptr<engine::PreferenceStore> prefs;
    explicit TempDataFolder(const std::string& tag) {
        folder = std::filesystem::temp_directory_path() / ("dirtline-bench-" + tag + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::Application::persistentDataPath = folder.string();
        prefs = std::make_unique<engine::PreferenceStore>((folder / "prefs.json").string());
        engine::PlayerPrefs::Use(prefs.get());
    }
    ~TempDataFolder() {
        engine::PlayerPrefs::Use(nullptr);
        engine::Application::persistentDataPath.clear();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;
};

}  // namespace bench
