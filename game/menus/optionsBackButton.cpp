#include "game/menus/optionsBackButton.h"

#include "engine/input/VirtualButton.h"
#include "engine/ui/UIPlaySound.h"
#include "game/menus/MainMenuController.h"

namespace dirtline {

void optionsBackButton::Start() {
    if (engine::GameObject* root = engine::GameObject::Find(MainMenuController::kRootObject))
        mainMenu_ = root->GetComponent<MainMenuController>();
    if (!button) button = GetComponent<engine::VirtualButton>();
}

void optionsBackButton::Update() {
    // The three back buttons share a corner of the screen. A touch belongs to the first
    // control that takes it, so only the open screen's button listens at all.
    const bool open = mainMenu_ && mainMenu_->optionsEnabled;
    if (button && button->enabled() != open) button->SetEnabled(open);
    if (button && open && button->releasedThisFrame) Press();
}

void optionsBackButton::Press() {
    if (mainMenu_) mainMenu_->DisableOptions();
    if (engine::GameObject* sound = engine::GameObject::Find("Tutorial menuButtonPressed"))
        if (auto* click = sound->GetComponent<engine::UIPlaySound>()) click->Play();
}

}  // namespace dirtline
