/*
 * Gives each test its own data folder, preference store and blank game data, all reached through
 * process-wide statics. SetUp empties the folder before it installs the paths and the store, then
 * clears what an earlier test may have left in the statics. TearDown takes the statics down again
 * and deletes the folder. Tests prepare state through the helpers and then call GameData directly.
 */
#pragma once
// A clean data folder, preference store and game data for each test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/PreferenceStore.h"
#include "game/savedata/GameData.h"

namespace dirtline::testing {

struct SaveDataFixture : ::testing::Test {
    std::filesystem::path folder;
    std::unique_ptr<engine::PreferenceStore> prefs;

    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("dirtline-savedata-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears leftovers under the same name, so a test can't start with an old save.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::Application::persistentDataPath = folder.string();
        prefs = std::make_unique<engine::PreferenceStore>((folder / "prefs.json").string());
        engine::PlayerPrefs::Use(prefs.get());
        GameData::Main() = GameData{};
        GameData::cloud = nullptr;
        GameData::countCompletedChallenges = nullptr;
        engine::Log::SetEchoToStderr(false);
    }
    void TearDown() override {
        GameData::cloud = nullptr;
        GameData::countCompletedChallenges = nullptr;
        GameData::Main() = GameData{};
        // The static pointer is cleared while the store still lives; prefs is destroyed with the
        // fixture, after TearDown.
        engine::PlayerPrefs::Use(nullptr);
        std::filesystem::remove_all(folder);
        engine::Log::SetEchoToStderr(true);
    }

    // The state after the one-time transfer of an earlier start.
    void MarkTransferred() { prefs->SetInt("HasTransferredPlayerPrefs", 0); }
    std::string SavePath() const { return GameData::LocalSaveFilePath(); }
    void WriteSaveFile(const std::string& text) const {
        ASSERT_TRUE(engine::FileIO::WriteWholeFileAtomic(SavePath(), text));
    }
    // The marker keeps an unreadable file apart from an empty one.
    std::string ReadSaveFile() const { return engine::FileIO::ReadWholeFile(SavePath()).value_or("<missing>"); }
};

}  // namespace dirtline::testing
