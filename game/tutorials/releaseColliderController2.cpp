/*
 * Shows one of two release cards, depending on onlyDisplayIfPumpIsHeld. The plain card goes out
 * straight from the trigger, while the reminder is latched there and shown by LateUpdate when no
 * pause, crash or overlay is in the way.
 */
#include "game/tutorials/releaseColliderController2.h"

#include "game/tutorials/tutorialOneController.h"

namespace dirtline {

void releaseColliderController2::Start() {
    links.Find();
    if (engine::GameObject* level = engine::GameObject::Find("Level")) controller = level->GetComponent<tutorialOneController>();
}

void releaseColliderController2::OnTriggerEnter(engine::Collider& other) {
    if (!TutorialLinks::IsHandlebar(other) || !controller || links.Crashed()) return;
    // Pump is read at entry: if it is already released, a reminder volume latches nothing.
    if (!onlyDisplayIfPumpIsHeld) controller->DisplayTutorialMessage(TutorialMessage::releasePump);
    else if (links.PumpHeld()) shouldDisplay = true;
}

void releaseColliderController2::LateUpdate() {
    if (!shouldDisplay || !controller) return;
    if (TutorialLinks::Paused() || links.Crashed() || links.OverlayUp()) return;
    controller->DisplayTutorialMessage(TutorialMessage::releaseReminder);
    shouldDisplay = false;
}

}  // namespace dirtline
