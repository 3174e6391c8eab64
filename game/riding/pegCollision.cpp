/*
 * Reports a crash when a peg meets a grind surface mid-spin or mid-trick. Start caches the bike
 * state and both settings, and the trigger handler then checks them on entry.
 */
#include "game/riding/pegCollision.h"

#include "engine/physics/Collider.h"
#include "game/riding/RidingLayers.h"
#include "game/riding/bikeState.h"
#include "game/savedata/GameData.h"

namespace dirtline {

void pegCollision::Start() {
    if (engine::GameObject* player = engine::GameObject::Find("2. Player")) bikeState_ = player->GetComponent<bikeState>();
    glitchModeEnabled = GameData::Main().GetInt("glitchModeEnabled", 0) == 1;
    advancedGrindsEnabled = GameData::Main().GetInt("advancedGrindsEnabled", 0) == 1;
}

void pegCollision::OnTriggerEnter(engine::Collider& other) {
    if (!bikeState_ || !started()) return;
    const bikeState& s = *bikeState_;
    // A peg that lands with neither flag set passes, so ordinary grinds go on.
    if (!s.hasCrashed && s.isActive && other.gameObject().layer == ridingLayers::Grind && (s.isSpinning || s.isTricking) &&
        !glitchModeEnabled && !advancedGrindsEnabled)
        gameObject().SendMessageUpwards("PlayerCrashed", engine::SendMessageOptions::DontRequireReceiver);
}

}  // namespace dirtline
