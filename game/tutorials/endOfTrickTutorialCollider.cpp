/*
 * Turns the bike's arrival at the finish into the end of a trick tutorial, in two steps. The
 * trigger latches a request if the controller's challengeCompleted is set; LateUpdate carries it
 * out once no overlay is up, then clears it.
 */
#include "game/tutorials/endOfTrickTutorialCollider.h"

#include "game/riding/EndOfLevelController.h"
#include "game/savedata/GameData.h"
#include "game/tutorials/trickTutorialController.h"

namespace dirtline {

void endOfTrickTutorialCollider::Start() {
    links.Find();
    endOfLevelController = links.endOfLevel;
    if (engine::GameObject* level = engine::GameObject::Find("Level")) controller = level->GetComponent<trickTutorialController>();
}

void endOfTrickTutorialCollider::OnTriggerEnter(engine::Collider& other) {
    if (!TutorialLinks::IsHandlebar(other) || !controller) return;
    if (!shouldEndLevel && !links.Crashed() && !links.Finished() && controller->challengeCompleted) shouldEndLevel = true;
}

void endOfTrickTutorialCollider::LateUpdate() {
    if (!shouldEndLevel || links.OverlayUp() || links.Finished()) return;
    if (endOfLevelController) endOfLevelController->EndOfTutorial();
    const std::string key = trickTutorialController::KeyForScene(runtime().activeSceneName());
    // KeyForScene gives an empty key outside "tutorial_2" to "tutorial_5", and then nothing is
    // stored.
    if (!key.empty()) GameData::Main().SetInt(key, 1);
    if (controller) controller->DisplayEndOfTutorial();
    shouldEndLevel = false;
}

}  // namespace dirtline
