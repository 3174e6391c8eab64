#pragma once
// Sets up the riding body and the game's gravity when the level starts, and keeps gravity at
// its value every frame. On "2. Player".
#include "engine/core/Engine.h"

namespace engine {
class Rigidbody;
}

namespace dirtline {

class ragdollController;
class bikeState;

class physicsController : public engine::Component {
public:
    ragdollController* ragdollController_ = nullptr;
    bikeState* bikeState_ = nullptr;
    engine::Rigidbody* rb = nullptr;

    // The project's collision settings: the grind surfaces pass through the two wheels'
    // grind-detection colliders except while a detection window is open.
    static void ApplyProjectPhysicsSettings();

private:
    void Start() override;
    void Update() override;
    engine::Sequence SetKinematicAfterOneFrame();
};

}  // namespace dirtline
