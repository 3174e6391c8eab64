#pragma once
// The runtime's physics world on Bullet: obtained with runtime.Service<PhysicsWorld>() (the
// components Rigidbody, the colliders and the joints do that themselves).
//
// Each fixed step (FixedStep, after every FixedUpdate of the step):
//  1. colliders, bodies and joints that appeared, changed shape, body, trigger flag or active
//     state are rebuilt; moved transforms and kinematic bodies are carried into Bullet; body
//     settings (mass, gravity, constraints, ...) and the accumulated forces are applied;
//  2. Bullet steps n times by dt / n, n from 1 to substeps() by how fast bodies fall (the
//     runtime owns the accumulator); forces and torques act through every substep and
//     kinematic bodies move a share of their way in each, so a force's effect over the step is
//     that of one step by dt, while a fast body moves only a fraction of its step's distance
//     before its contacts are solved again;
//  3. body poses go back to the transforms, then drag is applied to the velocities;
//  4. trigger notifications (enter / stay / exit) and collision notifications (enter / stay /
//     exit) are sent, in a fixed order, to the components of both objects (and of each side's
//     body object when a collider is on a child of its body);
//  5. the step listeners are called (a trace of the run reads the world there).
// Layers: the 32×32 collision matrix (IgnoreLayerCollision) and each collider's object layer
// are read at every step. Runs are bit-identical for identical inputs, and a steady step makes
// no heap allocation (scratch lists keep their room from step to step).
//
// The world owns its parts, one pair of files each: PhysicsState (Bullet's world, gravity, the
// layer matrix and the records of what is in it), PhysicsBodies (steps 1 and 3), PhysicsStepper
// (step 2), PhysicsContacts (Bullet's filter and contact callbacks, step 4) and PhysicsQueries
// (ray casts).
#include <cstdint>
#include <functional>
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

    // Forgets what Bullet carried over from earlier steps: its contacts and their cached
    // impulses, the broadphase's pairs and their order, the solver's random seed, the bodies'
    // shapes, sleep timers and accumulated forces, and the joints. Every object goes back into
    // Bullet in creation order, as after a scene load, so the steps that follow depend only on
    // the scene as it stands (poses, velocities, settings), not on the steps before: a run
    // started this way plays out the same however long the world ran before it. Bodies that
    // were asleep stay asleep; the touching pairs the notifications know of are kept.
    void ForgetSimulationState();

    // The most Bullet steps per fixed step (1 to 16). A step is cut into as many substeps as it
    // takes for no awake body to fall more than 3.5 cm in one (bodies falling fast would
    // otherwise sink into what they land on), up to this many; lastSubsteps() tells how many
    // the last step took.
    int substeps() const { return substeps_; }
    void SetSubsteps(int n);
    int lastSubsteps() const;
    // The fewest Bullet steps per fixed step (1 to 16; at most substeps() are taken): 1 unless
    // a run must be cut finer throughout, as a check that a ride plays out the same however
    // finely its steps are cut.
    int leastSubsteps() const { return leastSubsteps_; }
    void SetLeastSubsteps(int n);

    // Called after every fixed step, once its notifications are sent. Returns an id for
    // RemoveStepListener.
    int AddStepListener(std::function<void()> listener);
    void RemoveStepListener(int id);

    // Dynamic bodies in the world that are awake (not sleeping, not kinematic).
    int AwakeBodyCount() const;
    // The dynamic bodies in the world (not kinematic), awake or asleep, in creation order.
    void DynamicBodies(std::vector<Rigidbody*>& out) const;
    // The lowest and highest corner of the box around every dynamic body's position; false
    // when there is no dynamic body.
    bool DynamicBodyBounds(glm::vec3& lo, glm::vec3& hi) const;
    // Whether this solid collider touched another solid collider in the last step.
    bool IsTouching(const Collider& c) const;

    // Subsystem calls.
    void FixedStep(float dt) override;
    void AfterUpdate() override;
    void SceneUnloading() override;
    void SceneLoaded() override;

    // The world's parts: what they share (Bullet's world, the layer matrix, the records), the
    // bodies and colliders, the contacts and notifications, the substeps, the ray casts.
    struct Impl;
    struct State;
    class Bodies;
    class Contacts;
    class Stepper;
    class Queries;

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
    int substeps_ = kDefaultSubsteps;
    int leastSubsteps_ = 1;
    int nextListenerId_ = 1;
    // Each listener's function stays where it is while it runs, whatever is added or removed.
    struct Listener {
        int id;
        std::unique_ptr<std::function<void()>> call;
    };
    std::vector<Listener> listeners_;
    std::vector<int> listenerIds_;  // the listeners a step calls
    std::vector<std::unique_ptr<std::function<void()>>> retiredListeners_;
    int dispatching_ = 0;

public:
    static constexpr int kDefaultSubsteps = 8;
};

}  // namespace engine
