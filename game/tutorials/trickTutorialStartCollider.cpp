/*
 * Polls the lesson's state in LateUpdate and asks the controller for the next card.
 */
#include "game/tutorials/trickTutorialStartCollider.h"

#include "game/tutorials/trickTutorialController.h"

namespace dirtline {

void trickTutorialStartCollider::Start() {
    links.Find();
    if (engine::GameObject* level = engine::GameObject::Find("Level")) controller = level->GetComponent<trickTutorialController>();
}

void trickTutorialStartCollider::LateUpdate() {
    if (!controller || !links.state) return;
    // The introduction leaves challengeSet false, so putting it away brings the challenge card,
    // which sets the flag and ends the sequence.
    if (!links.Active() && !controller->challengeSet && !links.CardVisible()) controller->DisplayTutorialChallenge();
}

}  // namespace dirtline
