#include "game/tutorials/pumpColliderController.h"

#include "game/tutorials/tutorialOneController.h"

namespace dirtline {

void pumpColliderController::Start() {
    links.Find();
    if (engine::GameObject* level = engine::GameObject::Find("Level")) controller = level->GetComponent<tutorialOneController>();
}

void pumpColliderController::OnTriggerStay(engine::Collider& other) {
    if (!TutorialLinks::IsHandlebar(other) || !controller) return;
    if (!controller->shouldBePumping && !isAReminder) shouldDisplayMessageOne = true;
    if (controller->pressPumpMessageShown) controller->shouldBePumping = true;
}

void pumpColliderController::OnTriggerExit(engine::Collider& other) {
    if (!TutorialLinks::IsHandlebar(other) || !controller) return;
    if (!links.Crashed()) controller->shouldBePumping = false;
}

void pumpColliderController::OnTriggerEnter(engine::Collider& other) {
    if (!TutorialLinks::IsHandlebar(other)) return;
    if (isAReminder && !links.Crashed() && !links.PumpHeld()) shouldDisplayMessageTwo = true;
}

void pumpColliderController::LateUpdate() {
    if (!shouldDisplayMessageTwo || !controller) return;
    // Pump pressed in time, or a crash: the moment for the reminder has passed, and a reminder
    // kept for later would come up somewhere it does not belong.
    if (links.PumpHeld() || links.Crashed()) {
        shouldDisplayMessageTwo = false;
        return;
    }
    if (TutorialLinks::Paused() || links.OverlayUp()) return;
    controller->DisplayTutorialMessage(TutorialMessage::pumpReminder);
    shouldDisplayMessageTwo = false;
}

}  // namespace dirtline
