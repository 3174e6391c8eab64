/*
 * Starts the release lesson from a volume and then keeps it going. Entry latches a request,
 * LateUpdate shows the first card, and later passes bring the remaining ones. Progress is kept on
 * the shared controller, so the lesson goes on after the bike has left the volume.
 */
#include "game/tutorials/releaseColliderController.h"

#include "game/progression/GameManager.h"
#include "game/tutorials/tutorialOneController.h"

namespace dirtline {

void releaseColliderController::Start() {
    links.Find();
    if (engine::GameObject* level = engine::GameObject::Find("Level")) controller = level->GetComponent<tutorialOneController>();
}

void releaseColliderController::OnTriggerEnter(engine::Collider& other) {
    if (!TutorialLinks::IsHandlebar(other) || !controller) return;
    // allReleaseMessagesShown is also true between the controller's Reset and the opening card, so
    // no lesson starts in that gap.
    if (shouldDisplay || links.Crashed() || links.CardVisible() || controller->allReleaseMessagesShown) return;
    shouldDisplay = true;
}

void releaseColliderController::OnTriggerExit(engine::Collider& other) {
    if (!TutorialLinks::IsHandlebar(other)) return;
    // Leaving before the first card could be shown drops the request.
    shouldDisplay = false;
    if (GameManager::Instance) GameManager::Instance->tutorialDisplayInProgress = false;
}

void releaseColliderController::LateUpdate() {
    if (!controller) return;
    if (shouldDisplay) {
        if (controller->allReleaseMessagesShown) {
            shouldDisplay = false;
        } else if (!links.Crashed() && !links.OverlayUp()) {
            controller->DisplayReleaseMessages();
            // From here this flag drives the lesson: releaseMessagesShown is now 1, so the test
            // below brings card two, then card three, which sets allReleaseMessagesShown and stops
            // it.
            controller->releasePumpMessageShown = true;
            shouldDisplay = false;
        }
    }
    // The next card of the lesson as soon as the previous one has been put away.
    if (controller->releasePumpMessageShown && !links.Crashed() && !links.CardVisible() &&
        !controller->allReleaseMessagesShown)
        controller->DisplayReleaseMessages();
}

}  // namespace dirtline
