// Watching a level file: an edit reloads the level with the camera held where it was until the
// rider sets off; an edit that breaks the file is reported and leaves the level as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/LevelFileWatcher.h"
#include "engine/platform/FileIO.h"
#include "tests/game/scenes/LevelSceneFixture.h"

namespace dirtline::testing {
namespace {

namespace fs = std::filesystem;

struct WatchedLevel : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("dirtline-watch-" + std::to_string(::getpid()));
    fs::path file = dir / "test_track.json";
    nlohmann::json level;
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        level = nlohmann::json::parse(*engine::FileIO::ReadWholeFile(LevelFilePath("test_track")));
        Write(level.dump(), 0);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Writes the file and dates it `age` seconds after the first write, so each edit is seen.
    void Write(const std::string& text, int age) {
        std::ofstream(file) << text;
        static const auto base = fs::file_time_type::clock::now();
        fs::last_write_time(file, base + std::chrono::seconds(age));
    }
    static float SignX() { return engine::GameObject::Find("Sign")->transform().position().x; }
};

TEST_F(WatchedLevel, AnEditReloadsTheLevelAndTheCameraStaysUntilTheRiderSetsOff) {
    LevelRun run("test_track");
    ASSERT_TRUE(run.ok());
    LevelFileWatcher watcher(file.string(), "test_track");
    EXPECT_FALSE(watcher.Poll(run.runtime, 0.0)) << "nothing has changed yet";
    const float signX = SignX();

    engine::GameObject* camera = engine::GameObject::Find("Main Camera");
    ASSERT_TRUE(camera);
    const glm::vec3 view{123.0f, 4.0f, -20.0f};
    camera->transform().SetPosition(view);
    level["sign"]["position"][0] = level["sign"]["position"][0].get<float>() + 5.0f;
    Write(level.dump(), 1);
    // Looked at no more often than the check interval.
    EXPECT_FALSE(watcher.Poll(run.runtime, LevelFileWatcher::checkInterval / 2));
    ASSERT_TRUE(watcher.Poll(run.runtime, 1.0)) << watcher.lastError();
    EXPECT_EQ(watcher.reloads(), 1);
    EXPECT_NEAR(SignX(), signX + 5.0f, 1e-3f) << "the scene is built from the edited file";
    camera = engine::GameObject::Find("Main Camera");
    for (int i = 0; i < 30; ++i) {
        run.Frames(1);
        watcher.Poll(run.runtime, 1.1);
    }
    EXPECT_NEAR(glm::distance(camera->transform().position(), view), 0.0f, 1e-3f) << "the camera kept its view";

    // The rider setting off gives the camera back to the follow camera.
    run.player = engine::GameObject::Find("2. Player");
    run.Pump(true);
    for (int i = 0; i < 60; ++i) {
        run.Frames(1);
        watcher.Poll(run.runtime, 1.2);
    }
    EXPECT_GT(glm::distance(camera->transform().position(), view), 1.0f);
}

TEST_F(WatchedLevel, ABrokenEditIsReportedAndTheLevelStaysAsItWas) {
    LevelRun run("test_track");
    ASSERT_TRUE(run.ok());
    LevelFileWatcher watcher(file.string(), "test_track");
    const float signX = SignX();
    double clock = 10.0;
    int age = 2;
    for (const auto& [text, fault] : std::vector<std::pair<std::string, std::string>>{
             {"{ \"start\": [0, ", "test_track.json"},  // cut off mid-write
             {nlohmann::json{{"start", {0, 1}}}.dump(), "terrain"}}) {
        Write(text, age++);
        EXPECT_FALSE(watcher.Poll(run.runtime, clock += 1.0));
        EXPECT_NE(watcher.lastError().find(fault), std::string::npos) << watcher.lastError();
        EXPECT_EQ(watcher.reloads(), 0);
        EXPECT_NEAR(SignX(), signX, 1e-3f);
    }
    // Mending the file reloads it.
    Write(level.dump(), age++);
    EXPECT_TRUE(watcher.Poll(run.runtime, clock += 1.0)) << watcher.lastError();
    EXPECT_EQ(watcher.reloads(), 1);
}

}  // namespace
}  // namespace dirtline::testing
