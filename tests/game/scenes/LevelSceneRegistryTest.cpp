// The level scenes registered at start: every file of the levels folder is a scene, read and
// checked only when it opens, and a file that fails then sends the game back to the main menu.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/core/Runtime.h"
#include "engine/platform/ContentFolder.h"
#include "engine/platform/FileIO.h"
#include "game/scenes/LevelScene.h"

namespace dirtline {
namespace {

namespace fs = std::filesystem;

// Points the content folder at a temporary one for as long as it lives. The test declares it
// before the runtime, so it is destroyed after it and the files outlast the scenes.
struct TempContent {
    fs::path root = fs::temp_directory_path() / ("dirtline-registry-" + std::to_string(::getpid()));
    // Initialised before the constructor body sets the new root, so it holds the root to put back.
    std::string previous = engine::ContentFolder::Root();
    TempContent() {
        fs::create_directories(root / "levels");
        engine::ContentFolder::SetRoot(root.string());
    }
    ~TempContent() {
        engine::ContentFolder::SetRoot(previous);
        // The error code overload reports a failed removal without throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void Write(const std::string& name, const std::string& text) {
        ASSERT_TRUE(engine::FileIO::WriteWholeFileAtomic((root / "levels" / name).string(), text));
    }
};

TEST(LevelScenes, AreRegisteredWithoutReadingAndABadOneFallsBackToTheMenuWhenOpened) {
    TempContent content;
    content.Write("good.json", R"({"start": [0, 0.3],
      "terrain": [{"Points": [[-5, 0], [20, 0], [20, -2], [-5, -2]]}],
      "sign": {"position": [10, 0.6], "size": [0.1, 1.2]},
      "finish": {"position": [18, 1], "size": [1, 3]}})");
    // Wrong in two ways: 1e39 is beyond the largest float (about 3.4e38), and the text breaks off
    // inside an array.
    content.Write("broken.json", R"({"start": [1e39, 0], "terrain": [)");
    content.Write("notes.txt", "not a level");

    engine::Runtime runtime;
    bool menuOpened = false;
    runtime.RegisterScene("Main Menu", [&](engine::Runtime&) { menuOpened = true; });
    const std::vector<std::string> names = RegisterLevelScenes(runtime);
    // Names come without the extension and in alphabetical order, although good.json was written
    // first.
    EXPECT_EQ(names, (std::vector<std::string>{"broken", "good"}));
    EXPECT_FALSE(runtime.HasScene("notes"));

    // Opening the broken level still counts as loaded; the menu has taken over by the end of the
    // following frame.
    ASSERT_TRUE(runtime.LoadSceneNow("broken"));
    runtime.RunFrames(1);
    EXPECT_TRUE(menuOpened) << "the refused level hands the game back to the menu";
    EXPECT_EQ(runtime.activeSceneName(), "Main Menu");

    ASSERT_TRUE(runtime.LoadSceneNow("good"));
    EXPECT_NE(engine::GameObject::Find("2. Player"), nullptr) << "a good file builds its level";
}

}  // namespace
}  // namespace dirtline
