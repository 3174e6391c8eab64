/*
 * Passes a tap on to the main menu controller, which is looked up by name once at start; without
 * one the tap does nothing.
 */
#include "game/menus/optionsButton.h"

#include "game/menus/MainMenuController.h"

namespace dirtline {

optionsButton::optionsButton() { Answers("OnClick", &optionsButton::OnClick); }

void optionsButton::Start() {
    if (engine::GameObject* root = engine::GameObject::Find(MainMenuController::kRootObject))
        mainMenu_ = root->GetComponent<MainMenuController>();
}

void optionsButton::OnClick() {
    if (mainMenu_) mainMenu_->EnableOptions();
}

}  // namespace dirtline
