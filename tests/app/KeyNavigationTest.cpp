// The game played from the keyboard alone: the menus, a ride of the test track to its end
// panel and back to the menu, the crash panel's restart key, and the keys of the pause panel.
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/input/InputBindings.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/UINavigation.h"
#include "game/hud/UIController.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/MenuScreens.h"
#include "game/progression/GameManager.h"
#include "game/riding/bikeController.h"
#include "game/riding/bikeState.h"
#include "game/savedata/GameData.h"
#include "game/scenes/GameScenes.h"

#include "tests/app/GameFolderFixture.h"

namespace dirtline {
namespace {

namespace fs = std::filesystem;

struct KeyGame : GameFolderFixture {
    void SetUp() override {
        SetUpGame("keys");
        UseGameBindings();
    }
    engine::UINavigation& nav() { return rt->Service<engine::UINavigation>(); }
    void Key(const std::string& key, bool down) {
        input().Inject(engine::InputEvent::Key(key, down));
        rt->RunFrames(1);
    }
    void Press(const std::string& key) {
        Key(key, true);
        Key(key, false);
    }
    std::string Focused() { return nav().focused() ? nav().focused()->name : "(none)"; }
    // Arrow presses until the focus is on the named object.
    ::testing::AssertionResult MoveTo(const std::string& name, const std::string& arrow, int most = 8) {
        for (int i = 0; i < most && Focused() != name; ++i) Press(arrow);
        if (Focused() == name) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "focus on " << Focused() << ", not " << name;
    }
    bool RunUntilScene(const std::string& scene, int maxFrames = 300) {
        for (int i = 0; i < maxFrames && rt->activeSceneName() != scene; ++i) rt->RunFrames(1);
        return rt->activeSceneName() == scene;
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) rt->RunFrames(1);
        return done();
    }
    void OpenMainMenu() {
        ASSERT_TRUE(rt->LoadSceneNow(StartupSceneName()));
        ASSERT_TRUE(RunUntilScene("Main Menu", 5));
        rt->RunFrames(90);  // the front screen has slid in
    }
};

TEST_F(KeyGame, FromStartUpThroughAFinishedRideAndBackToTheMenu) {
    OpenMainMenu();
    if (!rt->HasScene(kTestTrackScene)) GTEST_SKIP() << "no test track";
    EXPECT_EQ(Focused(), "Play") << "the focus starts on the first button";
    ASSERT_TRUE(MoveTo("Test Track", "down"));
    Press("return");
    ASSERT_TRUE(RunUntilScene("test_track"));
    EXPECT_EQ(nav().focused(), nullptr) << "in play the keys ride";

    // Space pumps to the finish; the end panel comes up while it is still held.
    Key("space", true);
    auto* state = engine::GameObject::Find("2. Player")->GetComponent<bikeState>();
    auto* ui = engine::GameObject::Find("UI Root")->GetComponent<UIController>();
    ASSERT_TRUE(RunUntil(
        [&] {
            if (state->isActive) state->hasPedalled = true;  // the scene has no hop-on animation
            return state->hasFinishedLevel;
        },
        60 * 25));
    ASSERT_TRUE(RunUntil([&] { return ui->overlayActive && nav().focused(); }, 120));
    Key("space", false);  // held from the ride: presses nothing
    rt->RunFrames(30);
    EXPECT_EQ(rt->activeSceneName(), "test_track");
    EXPECT_TRUE(state->hasFinishedLevel);
    // The panel's way back to the levels leads to where the ride was started: the main menu.
    ASSERT_TRUE(MoveTo("levelSelectButton", "left"));
    Press("return");
    ASSERT_TRUE(RunUntilScene("Main Menu"));
}

TEST_F(KeyGame, RRestartsFromTheCrashPanelAndSpaceOrEscapeResumeFromThePausePanel) {
    OpenMainMenu();  // the game manager of the run
    ASSERT_TRUE(rt->LoadSceneNow("test_track"));
    ASSERT_NE(GameManager::Instance, nullptr);
    Key("space", true);
    rt->RunFrames(240);
    Key("space", false);
    engine::GameObject* player = engine::GameObject::Find("2. Player");
    ASSERT_NE(player, nullptr) << rt->activeSceneName();
    ASSERT_NE(engine::GameObject::Find("UI Root"), nullptr);
    auto* state = player->GetComponent<bikeState>();
    auto* ui = engine::GameObject::Find("UI Root")->GetComponent<UIController>();
    player->GetComponent<bikeController>()->Crash();
    ASSERT_TRUE(RunUntil([&] { return ui->overlayActive && state->hasCrashed; }, 60));
    rt->RunFrames(30);
    ASSERT_NE(nav().focused(), nullptr) << "the crash panel takes the keys";
    Press("r");
    ASSERT_TRUE(RunUntil([&] { return !state->hasCrashed && !ui->overlayActive; }, 60));

    // Escape pauses; Space on the pause panel presses resume.
    rt->RunFrames(30);
    Press("escape");
    ASSERT_TRUE(GameManager::Instance->isPaused);
    rt->RunFrames(20);
    EXPECT_EQ(Focused(), "resumeButton");
    Press("space");
    EXPECT_FALSE(GameManager::Instance->isPaused);
    // Escape on the pause panel resumes too.
    rt->RunFrames(30);
    Press("escape");
    ASSERT_TRUE(GameManager::Instance->isPaused);
    rt->RunFrames(20);  // the panel has slid in
    Press("escape");
    EXPECT_FALSE(GameManager::Instance->isPaused);
}

TEST_F(KeyGame, OptionsRiderSelectAndTutorialsByKeys) {
    OpenMainMenu();
    auto* menu = engine::GameObject::Find(MainMenuController::kRootObject)->GetComponent<MainMenuController>();
    // Options: mute, then the back key.
    ASSERT_TRUE(MoveTo("Options Button", "down"));
    Press("return");
    rt->RunFrames(60);
    ASSERT_TRUE(menu->optionsEnabled);
    ASSERT_TRUE(MoveTo("Audio - MUTE", "right"));
    Press("space");
    EXPECT_EQ(GameData::Main().GetInt("muteToggled"), 1);
    Press("escape");
    EXPECT_FALSE(menu->optionsEnabled);
    rt->RunFrames(90);
    // Rider and bike: the next rider, with the gamepad.
    ASSERT_TRUE(MoveTo("Character Select", "down"));
    Press("return");
    rt->RunFrames(60);
    ASSERT_TRUE(menu->charSelectEnabled);
    ASSERT_TRUE(MoveTo("Scroll Right", "right"));
    input().Inject(engine::InputEvent::PadButton("a", true));
    rt->RunFrames(1);
    input().Inject(engine::InputEvent::PadButton("a", false));
    rt->RunFrames(1);
    EXPECT_EQ(GameData::Main().GetInt("riderModel"), 2);
    input().Inject(engine::InputEvent::PadButton("b", true));
    rt->RunFrames(1);
    input().Inject(engine::InputEvent::PadButton("b", false));
    rt->RunFrames(1);
    EXPECT_FALSE(menu->charSelectEnabled) << "B is back";
    rt->RunFrames(90);
    // Tutorials: the first lesson opens through the loading scene.
    ASSERT_TRUE(MoveTo("Tutorial Button", "down"));
    Press("return");
    rt->RunFrames(60);
    ASSERT_TRUE(menu->tutorialEnabled);
    EXPECT_EQ(Focused(), "Tutorial 1");
    if (!rt->HasScene("tutorial_1")) GTEST_SKIP() << "no tutorial_1 scene";
    Press("return");
    ASSERT_TRUE(RunUntilScene("tutorial_1"));
}

}  // namespace
}  // namespace dirtline
