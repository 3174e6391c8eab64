/*
 * Passes the end of a jump to trickTutorialController. The trigger latches it, and LateUpdate
 * calls EndOfJump once there is no pause, crash or overlay; EndOfJump then chooses between the
 * success card and a crash with a hint.
 */
#include "game/tutorials/trickTutorialEndCollider.h"

#include "game/tutorials/trickTutorialController.h"

namespace dirtline {

void trickTutorialEndCollider::Start() {
    links.Find();
    if (engine::GameObject* level = engine::GameObject::Find("Level")) controller = level->GetComponent<trickTutorialController>();
}

void trickTutorialEndCollider::OnTriggerEnter(engine::Collider& other) {
    if (TutorialLinks::IsHandlebar(other) && !links.Crashed()) shouldDisplay = true;
}

void trickTutorialEndCollider::LateUpdate() {
    if (!shouldDisplay || !controller) return;
    if (TutorialLinks::Paused() || links.Crashed() || links.OverlayUp()) return;
    controller->EndOfJump();
    shouldDisplay = false;
}

}  // namespace dirtline
