/*
 * Sends "PlayerCrashed" upwards on entering a RailSideCrash object, consulting no bike state; here
 * a receiver is required.
 */
#include "game/riding/rail_collider.h"

#include "engine/physics/Collider.h"
#include "game/riding/RidingLayers.h"

namespace dirtline {

void rail_collider::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().layer == ridingLayers::RailSideCrash)
        gameObject().SendMessageUpwards("PlayerCrashed", engine::SendMessageOptions::RequireReceiver);
}

}  // namespace dirtline
