/*
 * Watches its on-screen button every frame and, on a release, closes the tutorial select and plays
 * the menu click. The controller and button are found once at start, the sound at each press; a
 * missing one is skipped.
 */
#include "game/menus/tutorialBackButton.h"

#include "engine/input/VirtualButton.h"
#include "engine/ui/UIPlaySound.h"
#include "game/menus/MainMenuController.h"

namespace dirtline {

void tutorialBackButton::Start() {
    if (engine::GameObject* root = engine::GameObject::Find(MainMenuController::kRootObject))
        mainMenu_ = root->GetComponent<MainMenuController>();
    if (!button) button = GetComponent<engine::VirtualButton>();
}

void tutorialBackButton::Update() {
    if (button && button->releasedThisFrame) Press();
}

void tutorialBackButton::Press() {
    if (mainMenu_) mainMenu_->DisableTutorialSelect();
    if (engine::GameObject* sound = engine::GameObject::Find("Tutorial menuButtonPressed"))
        if (auto* click = sound->GetComponent<engine::UIPlaySound>()) click->Play();
}

}  // namespace dirtline
