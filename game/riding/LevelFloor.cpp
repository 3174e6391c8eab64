#include "game/riding/LevelFloor.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/riding/bikeState.h"

namespace dirtline {

namespace {

constexpr float fallAllowance = 10.0f;  // metres below the lowest ground
constexpr float endAllowance = 5.0f;    // metres past either end of the level
constexpr float wallInset = 0.1f;       // the walls stand this far inside the track's depth
constexpr float wallThickness = 0.5f;
constexpr float wallHeadroom = 60.0f;   // the walls reach this far above the highest ground

}  // namespace

LevelFloor* LevelFloor::Build(engine::Runtime& runtime, glm::vec2 lo, glm::vec2 hi, float depthHalf) {
    engine::GameObject* o = runtime.CreateObject("Level Floor");
    auto* floor = o->AddComponent<LevelFloor>();
    floor->minX = lo.x - endAllowance;
    floor->maxX = hi.x + endAllowance;
    floor->floorY = lo.y - fallAllowance;
    const float bottom = floor->floorY - 1.0f, top = hi.y + wallHeadroom;
    const float inner = depthHalf - wallInset;
    for (float side : {-1.0f, 1.0f}) {
        auto* wall = o->AddComponent<engine::BoxCollider>();
        wall->size = glm::vec3(floor->maxX - floor->minX, top - bottom, wallThickness);
        wall->center = glm::vec3((floor->minX + floor->maxX) * 0.5f, (top + bottom) * 0.5f,
                                 side * (inner + wallThickness * 0.5f));
    }
    return floor;
}

void LevelFloor::Start() {
    if (engine::GameObject* player = engine::GameObject::Find("2. Player")) bikeState_ = player->GetComponent<bikeState>();
}

void LevelFloor::FixedUpdate() { StopEscapedBodies(); }

int LevelFloor::StopEscapedBodies() {
    int stopped = 0;
    runtime().Service<engine::PhysicsWorld>().DynamicBodies(bodies_);
    for (engine::Rigidbody* body : bodies_) {
        if (body->IsSleeping()) continue;
        const glm::vec3 p = body->position();
        if (p.y >= floorY && p.x >= minX && p.x <= maxX) continue;
        body->velocity = glm::vec3(0.0f);
        body->angularVelocity = glm::vec3(0.0f);
        body->Sleep();
        ++stopped;
        // The rider, or the bike under the rider, left the level: that ends the ride.
        if (bikeState_ && bikeState_->isActive && !bikeState_->hasCrashed && body->GetComponentInParent<bikeState>() == bikeState_)
            body->gameObject().SendMessageUpwards("PlayerCrashed", engine::SendMessageOptions::DontRequireReceiver);
    }
    return stopped;
}

}  // namespace dirtline
