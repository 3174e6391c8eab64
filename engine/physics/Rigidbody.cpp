/*
 * Keeps the component's half of a physics body: setters and force calls only record values in
 * fields and in pending_, for the world to take up at its next step. Once the body is registered,
 * changes of mass layout and pose are also reported through world_, and pose queries ask the world
 * first. While world_ is null, those queries fall back to the object's transform and the stored
 * centre of mass.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody::Awake() {
    // The guard keeps a repeated Awake from registering the body twice.
    if (!world_) runtime().Service<PhysicsWorld>().AddBody(*this);
}
// Nothing to report here: the world notices a changed active state itself at its next step.
void Rigidbody::OnEnable() {}
void Rigidbody::OnDisable() {
    if (world_) world_->BodyDisabled(*this);
}
void Rigidbody::OnDestroy() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody::SetCenterOfMass(const glm::vec3& c) {
    centerOfMass_ = c;
    explicitCenterOfMass_ = true;
    if (world_) world_->BodyInertiaChanged(*this);
}
void Rigidbody::SetInertiaTensor(const glm::vec3& t) {
    inertiaTensor_ = t;
    explicitInertia_ = true;
    if (world_) world_->BodyInertiaChanged(*this);
}
void Rigidbody::ResetInertiaTensor() {
    // Only the flag is cleared here; inertiaTensor_ keeps its last value.
    explicitInertia_ = false;
    if (world_) world_->BodyInertiaChanged(*this);
}
void Rigidbody::SetInertiaTensorRotation(const glm::quat& q) {
    inertiaTensorRotation_ = q;
    // Setting the rotation alone also makes the tensor explicit, so the diagonal then in
    // inertiaTensor_ stays in force.
    explicitInertia_ = true;
    if (world_) world_->BodyInertiaChanged(*this);
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    if (world_) return world_->BodyWorldCenterOfMass(*this);
    return transform().position() + transform().rotation() * centerOfMass_;
}

glm::vec3 Rigidbody::position() const {
    glm::vec3 p;
    glm::quat q;
    // p and q start uninitialised, so they may be read only when BodyPose returns true.
    if (world_ && world_->BodyPose(*this, p, q)) return p;
    return transform().position();
}
glm::quat Rigidbody::rotation() const {
    glm::vec3 p;
    glm::quat q;
    if (world_ && world_->BodyPose(*this, p, q)) return q;
    return transform().rotation();
}

void Rigidbody::SetPosition(const glm::vec3& p) {
    // The transform goes first because BodyTeleported is handed no pose.
    transform().SetPosition(p);
    if (world_) world_->BodyTeleported(*this);
}
void Rigidbody::SetRotation(const glm::quat& q) {
    transform().SetRotation(q);
    if (world_) world_->BodyTeleported(*this);
}
void Rigidbody::MoveRotation(const glm::quat& q) {
    // A later call before the step replaces the target rather than adding to it. This request has
    // its own flag and leaves pending_.any alone.
    pending_.moveRotation = true;
    pending_.targetRotation = q;
}

// Calls of one mode add up: forces of 10 N and 5 N along x leave 15 N for the step. The modes stay
// in separate sums because they differ in how mass and step length enter.
void Rigidbody::Accumulate(const glm::vec3& linear, const glm::vec3& angular, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            pending_.force += linear;
            pending_.torque += angular;
            break;
        case ForceMode::Acceleration:
            pending_.acceleration += linear;
            pending_.angularAcceleration += angular;
            break;
        case ForceMode::Impulse:
            pending_.impulse += linear;
            pending_.angularImpulse += angular;
            break;
        case ForceMode::VelocityChange:
            pending_.velocityChange += linear;
            pending_.angularVelocityChange += angular;
            break;
    }
    pending_.any = true;
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) { Accumulate(force, glm::vec3(0.0f), mode); }
void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) { Accumulate(glm::vec3(0.0f), torque, mode); }

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position, ForceMode mode) {
    // The lever is taken from the centre of mass as it is now; the torque is r × F in the same
    // units as the force (an acceleration at a point becomes an angular acceleration through
    // the mass, as the force it stands for would).
    glm::vec3 r = position - worldCenterOfMass();
    glm::vec3 torque = glm::cross(r, force);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Mass-independent modes: the point force stands for mass × the given value.
        Accumulate(force, glm::vec3(0.0f), mode);
        // With mass 2, an acceleration of (0, 3, 0) at lever (1, 0, 0) gives a torque of (0, 0, 6)
        // N·m. The mass is read now, so changing it before the step does not alter this torque.
        Accumulate(glm::vec3(0.0f), torque * mass, mode == ForceMode::Acceleration ? ForceMode::Force : ForceMode::Impulse);
        return;
    }
    Accumulate(force, torque, mode);
}

void Rigidbody::Sleep() { sleepRequested_ = true; }
bool Rigidbody::IsSleeping() const {
    // A request counts at once, before the world has acted on it.
    if (sleepRequested_) return true;
    return world_ ? world_->BodySleeping(*this) : false;
}

}  // namespace engine
