/*
 * Forwards a click to TrickHowToTweenOut on the UIController of the object named "UI Root", looked
 * up once in Start; without it clicks are ignored.
 */
#include "game/hud/trickDismissButton.h"

#include "game/hud/UIController.h"

namespace dirtline {

trickDismissButton::trickDismissButton() { Answers("OnClick", &trickDismissButton::OnClick); }

void trickDismissButton::Start() {
    if (engine::GameObject* root = engine::GameObject::Find("UI Root")) uiController = root->GetComponent<UIController>();
}

void trickDismissButton::OnClick() {
    if (uiController) uiController->TrickHowToTweenOut();
}

}  // namespace dirtline
