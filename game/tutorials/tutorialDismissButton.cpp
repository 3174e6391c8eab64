#include "game/tutorials/tutorialDismissButton.h"

#include <string_view>

#include "game/controls/inputManager.h"
#include "game/hud/UIController.h"
#include "game/progression/GameManager.h"
#include "game/progression/challengeController.h"
#include "game/riding/bikeController.h"
#include "game/riding/bikeState.h"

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

void tutorialDismissButton::OnClick() { Press(okayButtonShouldDismiss ? dismissHandler : nextSectionHandler); }

void tutorialDismissButton::Press(const char* handler) {
    // The input manager's handler when it has one; otherwise the same steps here.
    if (inputManager_ && inputManager_->AnswersMessage(handler)) {
        inputManager_->ReceiveMessage(handler, {});
        return;
    }
    if (std::string_view(handler) == dismissHandler) {
        if (uiController) uiController->TutorialTweenOut();
        return;
    }
    // On to the next section: a restart of the run without the restart message to "Level", so
    // the lesson keeps its place.
    engine::Time::timeScale = 1.0f;
    if (GameManager::Instance) GameManager::Instance->isPaused = false;
    if (inputManager_) {
        inputManager_->restartCtrl = true;
        inputManager_->ResetInputs();
    }
    if (uiController) uiController->Reset();
    // The input manager clears restartCtrl in its next update when no restart control is held,
    // which can come before the bike controller looks at it: put the bike back here.
    if (engine::GameObject* player = engine::GameObject::Find("2. Player")) {
        auto* bike = player->GetComponent<bikeController>();
        auto* state = player->GetComponent<bikeState>();
        if (bike && state && state->isActive) {
            bike->resetBike();
            if (auto* challenges = player->GetComponent<challengeController>()) challenges->Reset();
        }
    }
}

}  // namespace dirtline
