/*
 * Passes a tap on to the main menu controller, which is looked up by name once at start; without
 * one the tap does nothing.
 */
#include "game/menus/tutorialButton.h"

#include "game/menus/MainMenuController.h"

namespace dirtline {

tutorialButton::tutorialButton() { Answers("OnClick", &tutorialButton::OnClick); }

void tutorialButton::Start() {
    if (engine::GameObject* root = engine::GameObject::Find(MainMenuController::kRootObject))
        mainMenu_ = root->GetComponent<MainMenuController>();
}

void tutorialButton::OnClick() {
    if (mainMenu_) mainMenu_->EnableTutorialSelect();
}

}  // namespace dirtline
