#pragma once
// A body moved by the physics world. Its colliders are those on its object and on descendants
// that have no nearer body. The world reads the plain fields below at every physics step, so
// writing them between steps is how a game script changes a body; after each step the world
// writes the new velocity and angularVelocity back (and moves the transform).
//
// - Forces, torques and their modes (ForceMode) accumulate between steps and act at the next
//   step, after which they are cleared. A kinematic body ignores them.
// - Drag: after each step v ← v / (1 + drag·Δt), and the same for the angular velocity with
//   angularDrag. Bullet's own damping is off.
// - The inertia tensor and centre of mass follow the colliders (uniform density) until they are
//   set explicitly; explicit values stay set whatever colliders come and go. ResetInertiaTensor
//   and ResetCenterOfMass go back to the automatic values.
// - Moving the transform (or setting position/rotation) between steps teleports the body,
//   keeping its velocity. A kinematic body follows its transform at every step, so an animated
//   kinematic body pushes dynamic ones with the speed of its motion.
// - With interpolation on, the transform shows the pose blended between the last two steps
//   after Update (so LateUpdate and drawing see it smooth); the body itself is not affected.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"

namespace engine {

class PhysicsWorld;

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    // Off: the body's solid colliders neither collide nor report; its trigger colliders still
    // detect what they overlap.
    bool detectCollisions = true;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    // World-space velocity (m/s) and angular velocity (rad/s), current after each step.
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};
    // Largest angular speed the solver lets the body reach (rad/s).
    float maxAngularVelocity = 7.0f;
    // Kinetic energy per kilogram (J/kg) below which the body may fall asleep: once it (and
    // every body joined to it by joints or contacts) has stayed below for 1 s. The same
    // energy allows a small limb to turn much faster than a long bike, so a ragdoll's
    // jittering hands do not keep it awake while its bike lies still.
    float sleepThreshold = 0.005f;

    // Centre of mass in the object's local space.
    glm::vec3 centerOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(const glm::vec3& c);
    glm::vec3 worldCenterOfMass() const;
    // Diagonal inertia (kg·m²) in the frame SetInertiaTensorRotation turns from the object's axes.
    glm::vec3 inertiaTensor() const { return inertiaTensor_; }
    void SetInertiaTensor(const glm::vec3& t);
    void ResetInertiaTensor();
    void SetInertiaTensorRotation(const glm::quat& q);

    // The body's pose (the object's world pose as of the last step, also while an interpolating
    // body shows a blended pose). Setting it teleports the body at once.
    glm::vec3 position() const;
    glm::quat rotation() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    // Turns the body to this rotation at the next step (a kinematic body turns there with the
    // matching angular velocity, so it pushes what it meets).
    void MoveRotation(const glm::quat& q);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // A force at a world point: the force on the centre of mass plus the torque of its lever.
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode = ForceMode::Force);

    void Sleep();
    bool IsSleeping() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;

    // What the next step must apply. Linear parts are world-space; see ForceMode.
    struct Pending {
        glm::vec3 force{0.0f}, torque{0.0f};                  // N, N·m
        glm::vec3 acceleration{0.0f}, angularAcceleration{0.0f};  // per second
        glm::vec3 impulse{0.0f}, angularImpulse{0.0f};         // N·s, N·m·s
        glm::vec3 velocityChange{0.0f}, angularVelocityChange{0.0f};
        bool any = false;
        bool moveRotation = false;
        glm::quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    void Accumulate(const glm::vec3& linear, const glm::vec3& angular, ForceMode mode);

    PhysicsWorld* world_ = nullptr;
    uint32_t id_ = 0;
    Pending pending_;
    glm::vec3 centerOfMass_{0.0f};
    glm::vec3 inertiaTensor_{1.0f};
    glm::quat inertiaTensorRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool explicitCenterOfMass_ = false;
    bool explicitInertia_ = false;
    bool sleepRequested_ = false;
};

}  // namespace engine
