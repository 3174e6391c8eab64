#pragma once
// The runtime's physics world on Bullet: obtained with runtime.Service<PhysicsWorld>() (the
// components Rigidbody, the colliders and the joints do that themselves).
//
// Each fixed step (FixedStep, after every FixedUpdate of the step):
//  1. colliders, bodies and joints that appeared, changed shape, body, trigger flag or active
//     state are rebuilt; moved transforms and kinematic bodies are carried into Bullet; body
//     settings (mass, gravity, constraints, ...) and the accumulated forces are applied;
//  2. Bullet steps once by dt (stepSimulation(dt, 0): the runtime owns the accumulator);
//  3. body poses go back to the transforms, then drag is applied to the velocities;
//  4. trigger notifications (enter / stay / exit) and collision notifications (enter / stay /
//     exit) are sent, in a fixed order, to the components of both objects (and of each side's
//     body object when a collider is on a child of its body).
// Layers: the 32×32 collision matrix (IgnoreLayerCollision) and each collider's object layer
// are read at every step. Runs are bit-identical for identical inputs.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Subsystem.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Runtime;
class Collider;
class Rigidbody;
class Joint;

class PhysicsWorld : public Subsystem {
public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& g);
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    // The layers a collider on `layer` collides with, as a bit mask.
    uint32_t LayerCollisionMask(int layer) const;

    // See Physics::Raycast. direction need not be unit length.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit, float maxDistance,
                 int layerMask);
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       int layerMask);

    // Brings Bullet up to date with the scene (what step 1 above does) without stepping. Ray
    // casts do this themselves when colliders or bodies were added, enabled or removed since
    // the last step, so a scene's colliders are seen before its first physics step; moved
    // transforms otherwise reach the world at the next step.
    void SyncTransforms();

    uint64_t stepCount() const { return stepCount_; }

    // Subsystem calls.
    void FixedStep(float dt) override;
    void AfterUpdate() override;
    void SceneUnloading() override;
    void SceneLoaded() override;

    struct Impl;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class Joint;

    // Bookkeeping calls from the components.
    void AddCollider(Collider& c);
    void ColliderEnabled(Collider& c);
    void ColliderDisabled(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& b);
    void BodyDisabled(Rigidbody& b);
    void RemoveBody(Rigidbody& b);
    void AddJoint(Joint& j);
    void RemoveJoint(Joint& j);
    void BodyInertiaChanged(Rigidbody& b);
    void BodyTeleported(Rigidbody& b);
    bool BodySleeping(const Rigidbody& b) const;
    glm::vec3 BodyWorldCenterOfMass(const Rigidbody& b) const;
    // The body's own pose (not the blended one an interpolating body shows between steps).
    bool BodyPose(const Rigidbody& b, glm::vec3& position, glm::quat& rotation) const;
    void ColliderBounds(const Collider& c, glm::vec3& lo, glm::vec3& hi, bool& found) const;
    Rigidbody* ColliderBody(const Collider& c) const;

    Runtime& runtime_;
    std::unique_ptr<Impl> impl_;
    uint64_t stepCount_ = 0;
};

}  // namespace engine
