/*
 * Handles the "OnClick" message by calling the menu controller looked up once at start; if none
 * was found, a click does nothing.
 */
#include "game/menus/characterSelectButton.h"

#include "game/menus/MainMenuController.h"

namespace dirtline {

characterSelectButton::characterSelectButton() { Answers("OnClick", &characterSelectButton::OnClick); }

void characterSelectButton::Start() {
    if (engine::GameObject* root = engine::GameObject::Find(MainMenuController::kRootObject))
        mainMenu_ = root->GetComponent<MainMenuController>();
}

void characterSelectButton::OnClick() {
    if (mainMenu_) mainMenu_->EnableCharacterSelect();
}

}  // namespace dirtline
