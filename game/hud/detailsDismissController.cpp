/*
 * Forwards an OnClick message to DismissLevelDetails on the UIController that Start finds on the
 * same object; without one, clicks do nothing.
 */
#include "game/hud/detailsDismissController.h"

#include "game/hud/UIController.h"

namespace dirtline {

detailsDismissController::detailsDismissController() { Answers("OnClick", &detailsDismissController::OnClick); }

void detailsDismissController::Start() { uiController = GetComponent<UIController>(); }

void detailsDismissController::OnClick() {
    if (uiController) uiController->DismissLevelDetails();
}

}  // namespace dirtline
