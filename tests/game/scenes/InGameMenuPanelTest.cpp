// The level panel as a level builds it: every part its controller looks for is there, and
// once it is on screen the tabs and the high score take their taps before the card does.
#include "engine/ui/UI.h"
#include "game/hud/InGameMenuController.h"
#include "game/hud/inGameDifficultySelectController.h"
#include "game/progression/GameManager.h"
#include "tests/game/scenes/LevelSceneFixture.h"

namespace dirtline::testing {
namespace {

struct PanelRun : LevelRun {
    InGameMenuController* menu = nullptr;
    engine::GameObject* middle = nullptr;

    PanelRun()
        : LevelRun("1_starter", [] {
              // Opened directly: the panel finds the level's record by its scene name.
              engine::Runtime::Current().CreateObject("GameManager")->AddComponent<GameManager>();
              GameManager::Instance->levelIdentifier = "starter_1";
          }) {
        middle = engine::GameObject::Find("Middle Text");
        if (middle) menu = middle->GetComponent<InGameMenuController>();
        Frames(2);
    }
    engine::GameObject* Hit(const char* name) const {
        auto* camera = runtime.FindObjectOfType<engine::UICamera>();
        auto* root = runtime.FindObjectOfType<engine::UIRoot>();
        engine::Transform* t = middle->transform().Find(name);
        if (!camera || !root || !t) return nullptr;
        return camera->Raycast(root->WorldToScreen(t->position()));
    }
};

TEST(InGameMenuPanel, TheLevelBuildsEveryPartThePanelUses) {
    PanelRun run;
    ASSERT_TRUE(run.ok());
    ASSERT_TRUE(run.menu);
    InGameMenuController& m = *run.menu;
    EXPECT_TRUE(m.enabled());
    EXPECT_TRUE(m.uiController && m.challengeController_ && m.scoreController && m.challengeSound && m.difficultySwipe);
    EXPECT_TRUE(m.highScoreLabel && m.highScoreButtonTween && m.levelNameLabel && m.levelScoreLabel);
    EXPECT_TRUE(m.difficultyHighlight && m.highlightEasy && m.highlightMedium && m.highlightHard && m.progressSlider);
    EXPECT_TRUE(m.challenge1Label && m.challenge2Label && m.challenge3Label && m.challenge4Label);
    EXPECT_TRUE(m.challenge_Sprite_1 && m.challenge_Sprite_2 && m.challenge_Sprite_3 && m.challenge_Sprite_4);
    EXPECT_TRUE(m.tween1 && m.tween2 && m.tween3 && m.tween4);
    EXPECT_FLOAT_EQ(m.progressSlider->value(), 0.0f);  // nothing met: an empty bar, not a full one
    EXPECT_EQ(m.challenge1Label->text, "Level complete");
    EXPECT_EQ(m.levelNameLabel->text, "Starter");
    for (const char* tab : {"3a. Easy", "3b. Medium", "3c. Hard"}) {
        engine::Transform* t = run.middle->transform().Find(tab);
        ASSERT_TRUE(t) << tab;
        EXPECT_TRUE(t->gameObject().GetComponent<inGameDifficultySelectController>()) << tab;
    }
    // One of each: the level's screen and the panel's builder share the panel.
    int panels = 0;
    for (engine::Transform* child : run.middle->transform().parent()->children())
        panels += child->gameObject().name == "Middle Text";
    EXPECT_EQ(panels, 1);
    EXPECT_TRUE(engine::GameObject::Find("Middle Text Start Position"));
    EXPECT_TRUE(engine::GameObject::Find("Middle Text End Position"));
}

TEST(InGameMenuPanel, TabsAndTheHighScoreLieOverTheCard) {
    PanelRun run;
    ASSERT_TRUE(run.menu);
    run.middle->GetComponent<engine::UIPanel>()->SetEnabled(true);
    run.middle->transform().SetPosition(engine::GameObject::Find("Middle Text End Position")->transform().position());
    run.Frames(1);
    EXPECT_EQ(run.Hit("3b. Medium"), &run.middle->transform().Find("3b. Medium")->gameObject());
    EXPECT_EQ(run.Hit("3c. Hard"), &run.middle->transform().Find("3c. Hard")->gameObject());
    EXPECT_EQ(run.Hit("0. High score button"), &run.middle->transform().Find("0. High score button")->gameObject());
    EXPECT_EQ(run.Hit("4. Progress Bar"), run.middle);  // the card itself: a tap plays the level again

    // A tap on the medium tab shows tier 2, locked on a new level.
    run.middle->transform().Find("3b. Medium")->gameObject().SendMessage("OnClick");
    EXPECT_EQ(run.menu->currentDifficulty, 2);
    EXPECT_EQ(run.menu->challenge2Label->text, "Locked!");
}

}  // namespace
}  // namespace dirtline::testing
