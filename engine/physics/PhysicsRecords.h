#pragma once
// What the physics world keeps about each collider, body and joint it put into Bullet, with the
// small conversions between glm and Bullet that every part of the world uses.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

constexpr float kCollisionContactDistance = 0.01f;  // a solid contact counts up to this separation

inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform Pose(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }

inline bool SameBits(const glm::vec3& a, const glm::vec3& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }
inline bool SameBits(const glm::quat& a, const glm::quat& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }
inline bool SameBits(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getBasis() == b.getBasis();
}
inline bool SameKey(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

inline bool Alive(const Component* c) { return c && !c->isDestroyed() && c->gameObject().activeInHierarchy(); }

inline int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

struct BodyRec;
struct ColliderRec;

// The shape of a body with no collider (a rider's bone while the ragdoll is off). It touches
// nothing, so its box stays at one far point whatever the body does: the broadphase never has
// to move it, and the overlap filter refuses its pairs with the other bodies parked there.
class ParkedShape : public btEmptyShape {
public:
    void getAabb(const btTransform&, btVector3& aabbMin, btVector3& aabbMax) const override {
        aabbMin = aabbMax = btVector3(0.0f, -1.0e5f, 0.0f);
    }
};

// What a Bullet collision object stands for (its user pointer).
struct ObjectTag {
    BodyRec* body = nullptr;        // the body this object is, or whose trigger it is
    ColliderRec* single = nullptr;  // the one collider of a collider-owned object
    bool trigger = false;
    bool isStatic = false;  // a collider with no body: never paired with another static one
    bool isBodyObject = false;
    bool flatZ = false;        // only triangles lying in planes of constant z
    uint32_t layerBits = 0;    // layers of the colliders in this object
    uint32_t collideMask = 0;  // layers those colliders collide with
};

struct ColliderRec {
    Collider* c = nullptr;
    uint32_t id = 0;
    bool placed = false;
    bool disabledPending = false;
    BodyRec* body = nullptr;
    bool trigger = false;
    std::vector<float> key;
    glm::vec3 scale{1.0f};
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // own object: static colliders and triggers
    ObjectTag tag;
    // The flat-in-z triangles of a mesh collider with its own object, kept apart for ray casts.
    std::unique_ptr<btCollisionShape> flatShape;
    std::unique_ptr<btCollisionObject> flatObject;
    ObjectTag flatTag;
    uint64_t poseVersion = ~0ull;
    btTransform childLocal = btTransform::getIdentity();  // part of a body: pose in the body frame
    int layer() const { return c ? c->gameObject().layer & 31 : 0; }
};

struct BodyRec {
    Rigidbody* rb = nullptr;
    uint32_t id = 0;
    bool inWorld = false;
    bool dirty = true;  // parts changed: rebuild the compound and the mass properties
    std::vector<ColliderRec*> parts;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<ParkedShape> empty;  // the shape while there are no parts
    std::unique_ptr<btRigidBody> body;
    ObjectTag tag;
    // Bullet's body frame relative to the object: centre of mass and principal axes.
    glm::vec3 com{0.0f};
    glm::quat principal{1.0f, 0.0f, 0.0f, 0.0f};
    uint64_t frameGeneration = 0;
    // Automatic mass properties for unit mass.
    glm::vec3 autoCom{0.0f};
    glm::quat autoPrincipal{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 autoInertiaUnit{1.0f};
    // What was last applied to Bullet.
    bool appliedKinematic = false;
    float appliedMass = -1.0f;
    glm::vec3 appliedInertia{-1.0f};
    float appliedSleepThreshold = -1.0f;
    glm::vec3 appliedGravity{NAN};
    RigidbodyConstraints appliedConstraints = static_cast<RigidbodyConstraints>(~0u);
    uint64_t writtenVersion = ~0ull;
    uint64_t interpolatedVersion = ~0ull;
    glm::vec3 writtenVelocity{0.0f}, writtenAngular{0.0f};
    glm::vec3 stepVelocity{0.0f};  // velocity at the start of the last step (for relative velocity)
    btVector3 stepForce{0, 0, 0}, stepTorque{0, 0, 0};  // what acts through every substep of this step
    // Object poses after the last two steps (interpolation).
    glm::vec3 prevPos{0.0f}, curPos{0.0f};
    glm::quat prevRot{1.0f, 0.0f, 0.0f, 0.0f}, curRot{1.0f, 0.0f, 0.0f, 0.0f};
    int posesKnown = 0;
    bool teleport = false;
    btTransform offset() const { return Pose(com, principal); }
};

struct JointRec {
    Joint* j = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    btRigidBody* a = nullptr;
    btRigidBody* b = nullptr;
    uint64_t genA = 0, genB = 0;
    bool disableCollisions = true;
};

struct PairRec {
    uint32_t a = 0, b = 0;  // collider ids, a < b
    bool trigger = false;
};

struct ContactData {
    std::vector<ContactPoint> points;  // normals point from b towards a
    glm::vec3 impulse{0.0f};           // on a
};

}  // namespace engine
