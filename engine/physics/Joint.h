#pragma once
// The base of the joints that tie a body (the one on this object) to connectedBody, or to the
// world when there is none. The joint frame sits at `anchor` on this object (local units) with
// its primary axis along `axis`; the connected side is fixed where that frame lies when the
// joint is made (at the first physics step after both bodies exist, and again whenever a body
// is rebuilt). Joints act on dynamic and kinematic bodies alike; a kinematic side simply holds.
#include <cstdint>
#include <limits>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

class btTypedConstraint;
class btRigidBody;
class btTransform;

namespace engine {

class Rigidbody;
class PhysicsWorld;

// A limit angle in degrees with its bounce.
struct SoftJointLimit {
    float limit = 0.0f;
    float bounciness = 0.0f;
    float contactDistance = 0.0f;
};

class Joint : public Component {
public:
    ~Joint() override;

    Rigidbody* connectedBody = nullptr;
    glm::vec3 anchor{0.0f};
    glm::vec3 axis{1.0f, 0.0f, 0.0f};
    // Whether the two joined bodies still collide with each other.
    bool enableCollision = false;

    // For the physics world: the Bullet constraint for two bodies and the joint frame expressed
    // in each body's Bullet frame.
    virtual btTypedConstraint* CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                const btTransform& frameB) const = 0;
    // A second axis that completes the frame (swing axis of a character joint).
    virtual glm::vec3 secondaryAxis() const { return glm::vec3(0.0f, 1.0f, 0.0f); }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    uint32_t id_ = 0;  // creation order, so joints are always added to the solver in one order
};

}  // namespace engine
