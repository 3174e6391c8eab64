/*
 * Forwards a click to DismissUnlockMessage on the UIController of the object named "UI Root",
 * looked up once in Start; without it clicks are ignored.
 */
#include "game/hud/okayButtonController.h"

#include "game/hud/UIController.h"

namespace dirtline {

okayButtonController::okayButtonController() { Answers("OnClick", &okayButtonController::OnClick); }

void okayButtonController::Start() {
    if (engine::GameObject* root = engine::GameObject::Find("UI Root")) uiController = root->GetComponent<UIController>();
}

void okayButtonController::OnClick() {
    if (uiController) uiController->DismissUnlockMessage();
}

}  // namespace dirtline
