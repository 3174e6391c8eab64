#include "game/riding/endOfLevelCollider.h"

#include "game/riding/EndOfLevelController.h"
#include "game/riding/bikeState.h"

namespace dirtline {

void endOfLevelCollider::Start() {
    if (engine::GameObject* player = engine::GameObject::Find("2. Player")) {
        endOfLevelController = player->GetComponent<EndOfLevelController>();
        bikeState_ = player->GetComponent<bikeState>();
    }
}

void endOfLevelCollider::OnTriggerStay(engine::Collider&) {
    // Physics steps run before the first Start of a new scene; the finish waits for it.
    if (!endOfLevelController || !bikeState_) return;
    const bikeState& s = *bikeState_;
    const bool wheelDown = !(s.fwInAir && s.bwInAir);
    if (wheelDown && !s.hasFinishedLevel && s.isActive && s.hasPedalled && !s.hasCrashed)
        endOfLevelController->EndOfLevel();
}

}  // namespace dirtline
