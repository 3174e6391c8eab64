// What the main menu keeps across a restart of the game, and the tutorial select's entries:
// their ticks and the way into a tutorial.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/menus/MenuFixture.h"
#include "game/menus/MenuLooks.h"
#include "game/menus/tutorialButtonDriver.h"

namespace dirtline::testing {

namespace {

struct MenuChoicesTest : MenuFixture {
    MainMenuController* Menu() { return rt.FindObjectOfType<MainMenuController>(); }
    void OpenMainMenu() {
        Open("Main Menu", 90);
        ASSERT_NE(Menu(), nullptr);
    }
    // The game closed and started again: only what is on the device is left.
    static void Restart() {
        GameData::Main() = GameData{};
        GameData::Load();
    }
};

// Chosen in the menus and nothing else done: no level finished, no save by the game's flow.
TEST_F(MenuChoicesTest, ChoicesMadeInTheMenusOutliveARestart) {
    OpenMainMenu();
    Menu()->EnableOptions();
    rt.RunFrames(60);
    Tap("Audio - MUTE");
    Menu()->DisableOptions();
    rt.RunFrames(60);
    Menu()->EnableCharacterSelect();
    rt.RunFrames(60);
    Tap("Scroll Right");
    Tap("Scroll Right");  // rider 3
    Tap("Bike button");
    Tap("Scroll Left");   // the last bike paint
    const int paint = Menu()->selectedBikeTexture;
    ASSERT_GT(paint, 1);
    ASSERT_EQ(Menu()->selectedRiderModel, 3);

    Restart();
    EXPECT_EQ(Int(StorageKeys::muteToggled), 1);
    EXPECT_EQ(Int(StorageKeys::sfxAndAudioToggled), 0);
    EXPECT_EQ(Int(StorageKeys::riderModel), 3);
    EXPECT_EQ(Int(StorageKeys::bikeModel), paint);

    // The menu opened again comes up as it was left.
    OpenMainMenu();
    EXPECT_EQ(Menu()->selectedRiderModel, 3);
    EXPECT_EQ(Menu()->selectedBikeTexture, paint);
    EXPECT_EQ(engine::UiSound::volume, 0.0f);
}

TEST_F(MenuChoicesTest, CompletedTutorialsShowTheirTicks) {
    GameData::Main().SetInt("Tutorial 1", 1);
    GameData::Main().SetInt("Tutorial 4", 1);
    GameData::Main().SetInt("Tutorial 5", 2);  // only 1 counts as completed
    OpenMainMenu();
    for (int n = 1; n <= 5; ++n) {
        engine::GameObject* tick = engine::GameObject::Find("Tutorial " + std::to_string(n) + "/Tick");
        const bool shown = tick != nullptr && tick->activeInHierarchy();
        EXPECT_EQ(shown, n == 1 || n == 4) << n;
    }
}

TEST_F(MenuChoicesTest, ATutorialEntryFadesTheMenuMusicAndGoesThroughTheLoadingScene) {
    rt.RegisterScene("tutorial_3", [](engine::Runtime&) {});
    OpenMainMenu();
    Menu()->EnableTutorialSelect();
    rt.RunFrames(60);
    calls.clear();
    Tap("Tutorial 3");
    EXPECT_EQ(manager->levelToLoad, "tutorial_3");
    EXPECT_EQ(rt.activeSceneName(), "Loading Scene");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "stopMenuMusic"), 1);
}

TEST(TutorialEntryNames, EachEntryOpensItsOwnTutorialAndNoOther) {
    EXPECT_EQ(tutorialButtonDriver::SceneFor("Tutorial 1"), "tutorial_1");
    EXPECT_EQ(tutorialButtonDriver::SceneFor("Tutorial 5"), "tutorial_5");
    EXPECT_EQ(tutorialButtonDriver::SceneFor("Tutorial 6"), "");
    EXPECT_EQ(tutorialButtonDriver::SceneFor("tutorial_1"), "");
}

}  // namespace
}  // namespace dirtline::testing
