/*
 * Registers joints with the PhysicsWorld and builds the Bullet constraint for each joint type.
 * Awake adds the joint, and the world later calls CreateConstraint with both bodies and the joint
 * frame in each one's Bullet frame. The caller takes ownership of the returned constraint.
 */
#include "engine/physics/Joint.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Runtime.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
float Radians(float degrees) { return degrees * static_cast<float>(M_PI) / 180.0f; }
}  // namespace

// OnDestroy and the destructor both unregister, and both check world_ because a joint whose Awake
// never ran has no world.
Joint::~Joint() {
    if (world_) world_->RemoveJoint(*this);
}
void Joint::Awake() {
    if (!world_) runtime().Service<PhysicsWorld>().AddJoint(*this);
}
void Joint::OnDisable() {}
void Joint::OnDestroy() {
    if (world_) world_->RemoveJoint(*this);
}

btTypedConstraint* CharacterJoint::CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                    const btTransform& frameB) const {
    auto* c = new btGeneric6DofSpring2Constraint(a, b, frameA, frameB, RO_XYZ);
    // Equal lower and upper limits lock all three translations, so the two anchors stay together.
    c->setLinearLowerLimit(btVector3(0, 0, 0));
    c->setLinearUpperLimit(btVector3(0, 0, 0));
    // Bullet treats an axis whose lower limit exceeds its upper one as free, so the twist pair is
    // sorted: limits of 20 and -40 degrees become -40 to 20. Swings are symmetric, from -|limit|
    // to +|limit|.
    float lo = Radians(std::min(lowTwistLimit.limit, highTwistLimit.limit));
    float hi = Radians(std::max(lowTwistLimit.limit, highTwistLimit.limit));
    float s1 = Radians(std::fabs(swing1Limit.limit)), s2 = Radians(std::fabs(swing2Limit.limit));
    c->setAngularLowerLimit(btVector3(lo, -s1, -s2));
    c->setAngularUpperLimit(btVector3(hi, s1, s2));
    c->setBounce(0, highTwistLimit.bounciness);
    c->setBounce(1, swing1Limit.bounciness);
    c->setBounce(2, swing2Limit.bounciness);
    return c;
}

btTypedConstraint* FixedJoint::CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                const btTransform& frameB) const {
    return new btFixedConstraint(a, b, frameA, frameB);
}

btTypedConstraint* HingeJoint::CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                const btTransform& frameB) const {
    // Bullet hinges turn about the frame's z axis; the joint frame has its axis along x.
    btTransform zToX(btQuaternion(btVector3(0, 1, 0), static_cast<btScalar>(M_PI) * 0.5f));
    // The quarter turn about y carries z onto x. It is applied on the right of both frames, so
    // their relative pose is unchanged.
    auto* c = new btHingeConstraint(a, b, frameA * zToX, frameB * zToX, false);
    if (useLimits) c->setLimit(Radians(limits.min), Radians(limits.max), 0.9f, 0.3f, 1.0f - limits.bounciness);
    return c;
}

}  // namespace engine
