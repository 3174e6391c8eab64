#include "game/riding/physicsController.h"

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/riding/RidingLayers.h"
#include "game/riding/bikeState.h"
#include "game/riding/ragdollController.h"

namespace dirtline {

namespace {
const glm::vec3 gameGravity(0.0f, -18.0f, 0.0f);
}

void physicsController::ApplyProjectPhysicsSettings() {
    engine::Physics::SetGravity(gameGravity);
    engine::Physics::IgnoreLayerCollision(ridingLayers::Grind, ridingLayers::FrontGrindDetection, true);
    engine::Physics::IgnoreLayerCollision(ridingLayers::Grind, ridingLayers::BackGrindDetection, true);
    // The grind detectors and the peg contacts touch grind surfaces only (a detector brushing
    // the ground would brake the sliding wheels), and the wheels and frame pass through grind
    // surfaces so that the bike comes down onto a rail on its pegs.
    for (int layer = 0; layer < 32; ++layer) {
        if (layer == ridingLayers::Grind) continue;
        engine::Physics::IgnoreLayerCollision(ridingLayers::FrontGrindDetection, layer, true);
        engine::Physics::IgnoreLayerCollision(ridingLayers::BackGrindDetection, layer, true);
        engine::Physics::IgnoreLayerCollision(ridingLayers::PegContact, layer, true);
        // The rail-side volume only listens for what stands beside a rail; the rider's feet and
        // hands, the bike and the ground pass through it without a test at every step.
        if (layer != ridingLayers::RailSideCrash)
            engine::Physics::IgnoreLayerCollision(ridingLayers::RailSideVolume, layer, true);
    }
    engine::Physics::IgnoreLayerCollision(ridingLayers::Bike, ridingLayers::Grind, true);
}

void physicsController::Start() {
    ragdollController_ = GetComponent<ragdollController>();
    if (ragdollController_) ragdollController_->DisableRagdoll();
    bikeState_ = GetComponent<bikeState>();
    engine::Physics::SetGravity(gameGravity);
    rb = GetComponent<engine::Rigidbody>();
    StartSequence("SetKinematicAfterOneFrame", SetKinematicAfterOneFrame());
}

void physicsController::Update() { engine::Physics::SetGravity(gameGravity); }

engine::Sequence physicsController::SetKinematicAfterOneFrame() {
    co_await engine::NextFrame();
    if (rb) rb->isKinematic = true;
}

}  // namespace dirtline
