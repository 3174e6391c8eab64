/*
 * Start finds the two trails and the bike's state, Update turns each trail's emission on or off
 * from that state, and a restart event wipes what was drawn. The back wheel must be up for one
 * trail and down for the other, so they never emit together.
 */
#include "game/dressing/particleManager.h"

#include "engine/core/GameObject.h"
#include "engine/effects/TrailRenderer.h"
#include "game/riding/RideEvents.h"
#include "game/riding/bikeState.h"

namespace dirtline {

particleManager::particleManager() { Answers(RideEvents::restarted, &particleManager::Reset); }

namespace {
engine::TrailRenderer* TrailNamed(const char* name) {
    engine::GameObject* o = engine::GameObject::Find(name);
    return o ? o->GetComponent<engine::TrailRenderer>() : nullptr;
}
}  // namespace

void particleManager::Start() {
    if (!airPumpTrail) airPumpTrail = TrailNamed("Air Pump Trail");
    if (!groundPumpTrail) groundPumpTrail = TrailNamed("Ground Pump Trail");
    if (engine::GameObject* player = engine::GameObject::Find("2. Player")) bikeState_ = player->GetComponent<bikeState>();
}

void particleManager::Update() {
    if (!bikeState_) return;
    const bikeState& s = *bikeState_;
    const bool pumping = s.isPumping && !s.hasCrashed;
    // All four contact flags must be set; with the back wheel up but a peg still touching, neither
    // trail emits.
    if (airPumpTrail) airPumpTrail->emitting = pumping && s.fwInAir && s.bwInAir && s.fpInAir && s.bpInAir;
    if (groundPumpTrail) groundPumpTrail->emitting = shouldHaveGroundTrail && pumping && !s.bwInAir;
}

void particleManager::Reset() {
    // Stopping emission is separate from clearing, so the trail drawn before the restart is
    // removed here.
    if (airPumpTrail) airPumpTrail->Clear();
    if (groundPumpTrail) groundPumpTrail->Clear();
}

}  // namespace dirtline
