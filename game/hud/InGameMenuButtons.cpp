/*
 * Acts on a menu click by comparing the object's name with two fixed names, so renaming either
 * button in the scene disconnects it.
 */
#include "game/hud/InGameMenuButtons.h"

#include "game/hud/UIController.h"
#include "game/progression/GameManager.h"

namespace dirtline {

namespace {
constexpr const char* resumeButton = "1. Resume Button";
constexpr const char* menuButton = "4. Menu Button";
constexpr const char* loadingScene = "Loading Scene";
}  // namespace

InGameMenuButtons::InGameMenuButtons() { Answers("OnClick", &InGameMenuButtons::OnClick); }

void InGameMenuButtons::Start() {
    if (engine::GameObject* root = engine::GameObject::Find("UI Root")) uiController = root->GetComponent<UIController>();
}

void InGameMenuButtons::OnClick() {
    const std::string& name = gameObject().name;
    if (name == resumeButton) {
        if (uiController) uiController->TweenOutMenu();
    } else if (name == menuButton) {
        // timeScale is static and outlives the scene, so a stopped clock would otherwise carry
        // over into the loading scene.
        engine::Time::timeScale = 1.0f;
        if (GameManager::Instance) GameManager::Instance->levelToLoad = GameManager::Instance->PreviousScene;
        runtime().LoadScene(loadingScene);
    }
}

}  // namespace dirtline
