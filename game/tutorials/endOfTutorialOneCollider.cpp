/*
 * Ends the pumping tutorial in two steps: the trigger latches a request, and LateUpdate ends the
 * run, shows the closing card and saves the result. Unlike the trick tutorials' finish, it asks
 * for no completed challenge, just an arrival without a crash.
 */
#include "game/tutorials/endOfTutorialOneCollider.h"

#include "game/riding/EndOfLevelController.h"
#include "game/savedata/GameData.h"
#include "game/savedata/StorageKeys.h"
#include "game/tutorials/tutorialOneController.h"

namespace dirtline {

void endOfTutorialOneCollider::Start() {
    links.Find();
    endOfLevelController = links.endOfLevel;
    if (engine::GameObject* level = engine::GameObject::Find("Level")) controller = level->GetComponent<tutorialOneController>();
}

void endOfTutorialOneCollider::OnTriggerEnter(engine::Collider& other) {
    if (!TutorialLinks::IsHandlebar(other)) return;
    if (!links.Crashed() && !links.Finished()) shouldDisplay = true;
}

void endOfTutorialOneCollider::LateUpdate() {
    // An overlay delays the request without dropping it, so the ending comes after the overlay is
    // gone.
    if (!shouldDisplay || links.Finished() || links.OverlayUp()) return;
    if (endOfLevelController) endOfLevelController->EndOfTutorial();
    if (controller) controller->DisplayTutorialMessage(TutorialMessage::completeTutorialOne);
    GameData::Main().SetInt(StorageKeys::Tutorial(1), 1);
    shouldDisplay = false;
}

}  // namespace dirtline
