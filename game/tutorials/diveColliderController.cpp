#include "game/tutorials/diveColliderController.h"

#include "game/tutorials/tutorialOneController.h"

namespace dirtline {

void diveColliderController::Start() {
    links.Find();
    if (engine::GameObject* level = engine::GameObject::Find("Level")) controller = level->GetComponent<tutorialOneController>();
}

void diveColliderController::OnTriggerEnter(engine::Collider& other) {
    if (!TutorialLinks::IsHandlebar(other)) return;
    if (!links.Crashed() && !links.PumpHeld()) shouldDisplay = true;
}

void diveColliderController::LateUpdate() {
    if (!shouldDisplay || !controller) return;
    // Pump pressed before the end of the frame, or a crash: no reminder, now or later.
    if (links.PumpHeld() || links.Crashed()) {
        shouldDisplay = false;
        return;
    }
    if (TutorialLinks::Paused() || links.OverlayUp()) return;
    controller->DisplayTutorialMessage(TutorialMessage::diveReminder);
    shouldDisplay = false;
}

}  // namespace dirtline
