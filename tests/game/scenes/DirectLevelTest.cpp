// A level opened from the command line plays on the saved data, as one reached from the menus.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/PreferenceStore.h"
#include "game/savedata/GameData.h"
#include "game/scenes/DirectLevel.h"

namespace dirtline {
namespace {

// A data folder with a save and no preference file: lost or corrupt preferences.
struct DirectLevelTest : ::testing::Test {
    std::filesystem::path folder;
    std::unique_ptr<engine::PreferenceStore> prefs;
    // The data path is static and outlives the test, so the earlier value is kept here and put
    // back in TearDown.
    std::string savedPath;
    void SetUp() override {
        savedPath = engine::Application::persistentDataPath;
        folder = std::filesystem::temp_directory_path() / ("dirtline-direct-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::Application::persistentDataPath = folder.string();
        // The folder was just emptied, so the store has no file to read and the transfer mark is
        // missing.
        prefs = std::make_unique<engine::PreferenceStore>((folder / "prefs.json").string());
        engine::PlayerPrefs::Use(prefs.get());
        GameData::Main() = GameData{};
        ASSERT_TRUE(engine::FileIO::WriteWholeFileAtomic(
            GameData::LocalSaveFilePath(),
            R"({"IntValues": {"TotalProgress": 3, "numRunsCompleted": 77, "Levelstarter_1_highScore": 50000}})"));
    }
    void TearDown() override {
        GameData::Main() = GameData{};
        engine::PlayerPrefs::Use(nullptr);
        engine::Application::persistentDataPath = savedPath;
        std::filesystem::remove_all(folder);
    }
};

TEST_F(DirectLevelTest, ALevelOrLevelFileStartsOnTheSavedProgress) {
    // The run count expected in the save. The file is not rewritten between passes, so the count
    // carries over: the first pass reads 77 and saves 78, the second reads 78 and saves 79.
    int runs = 77;
    for (const char* level : {"starter_1", ""}) {  // --level starter_1, and --level-file
        SCOPED_TRACE(level);
        GameData::Main() = GameData{};
        // Removes the mark that the first pass set, so the second also starts with lost
        // preferences. As the game data is blank too, the progress can only come from the save
        // file.
        prefs->DeleteAll();
        engine::Runtime runtime;
        PrepareDirectLevel(runtime, level);
        GameData& data = GameData::Main();
        EXPECT_EQ(data.GetInt("numRunsCompleted", 0), runs);
        EXPECT_EQ(data.GetInt("Levelstarter_1_highScore", 0), 50000);
        // Stands for one finished run, so the save below has a change to write on top of the
        // loaded progress.
        data.SetInt("numRunsCompleted", data.GetInt("numRunsCompleted", 0) + 1);
        std::string bytes;
        ASSERT_TRUE(GameData::TrySaveLocalData({}, bytes));
        ++runs;
        EXPECT_NE(bytes.find("\"numRunsCompleted\": " + std::to_string(runs)), std::string::npos) << bytes;
        // The test never touches this value. Finding it in the written text shows that the save
        // was carried over whole, not replaced by the one changed count.
        EXPECT_NE(bytes.find("\"TotalProgress\": 3"), std::string::npos) << bytes;
        EXPECT_TRUE(prefs->HasKey("HasTransferredPlayerPrefs"));
        runtime.Shutdown();
    }
}

}  // namespace
}  // namespace dirtline
