/*
 * Turns a click on the okay button into a message for the player's inputManager. The choice of
 * message rests on okayButtonShouldDismiss, which trickTutorialController sets as it shows its
 * cards.
 */
#include "game/tutorials/tutorialDismissButton.h"

#include "game/controls/inputManager.h"
#include "game/hud/UIController.h"

namespace dirtline {

namespace {
constexpr const char* dismissHandler = "TutorialDismissButtonPressed";
constexpr const char* nextSectionHandler = "TutorialResetToNextSectionButtonPressed";
}  // namespace

tutorialDismissButton::tutorialDismissButton() { Answers("OnClick", &tutorialDismissButton::OnClick); }

void tutorialDismissButton::Start() {
    if (engine::GameObject* player = engine::GameObject::Find("2. Player")) inputManager_ = player->GetComponent<inputManager>();
    if (engine::GameObject* root = engine::GameObject::Find("UI Root")) uiController = root->GetComponent<UIController>();
}

// The flag is read at the click, so it must match the card then showing: after the first success
// it is false and the next-section message goes out.
void tutorialDismissButton::OnClick() { Press(okayButtonShouldDismiss ? dismissHandler : nextSectionHandler); }

void tutorialDismissButton::Press(const char* handler) {
    if (inputManager_) inputManager_->ReceiveMessage(handler, {});
}

}  // namespace dirtline
