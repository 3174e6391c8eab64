/*
 * Turns the rider's trigger contacts into a "PlayerCrashed" message sent up the hierarchy. Start
 * looks up the player's bike state and reads the glitch setting once; later contacts are judged by
 * the state flags at that moment.
 */
#include "game/riding/crash_collision.h"

#include "engine/physics/Collider.h"
#include "game/riding/RidingLayers.h"
#include "game/riding/bikeState.h"
#include "game/savedata/GameData.h"

namespace dirtline {

void crash_collision::Start() {
    if (engine::GameObject* player = engine::GameObject::Find("2. Player")) bikeState_ = player->GetComponent<bikeState>();
    glitchModeEnabled = GameData::Main().GetInt("glitchModeEnabled", 0) == 1;
}

void crash_collision::OnTriggerEnter(engine::Collider& other) {
    if (!bikeState_ || !started()) return;
    const bikeState& s = *bikeState_;
    const int layer = other.gameObject().layer;
    const bool live = !s.hasCrashed && s.isActive && !s.isPedalling;
    // Ground and manual pads crash the rider even in glitch mode, which exempts only grind
    // surfaces.
    if (live && (layer == ridingLayers::Ground || layer == ridingLayers::ManualPad))
        gameObject().SendMessageUpwards("PlayerCrashed", engine::SendMessageOptions::DontRequireReceiver);
    else if (live && layer == ridingLayers::Grind && !glitchModeEnabled)
        gameObject().SendMessageUpwards("PlayerCrashed", engine::SendMessageOptions::DontRequireReceiver);
}

}  // namespace dirtline
