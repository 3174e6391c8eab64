#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btQuickprof.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

constexpr float kCollisionContactDistance = 0.01f;  // a solid contact counts up to this separation
constexpr float kMaxRayDistance = 1.0e5f;
// How far a body may fall in one substep: a body falling faster gets more substeps, so it
// never sinks far into what it lands on before its contacts are solved.
constexpr float kFallPerSubstep = 0.035f;
constexpr float kErp = 0.2f;  // Bullet's error reduction per step of 0.02 s

btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
btTransform Pose(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }

bool SameBits(const glm::vec3& a, const glm::vec3& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }
bool SameBits(const glm::quat& a, const glm::quat& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }
bool SameBits(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getBasis() == b.getBasis();
}
bool SameKey(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

// Bullet's built-in profiler samples every stage of every step by name; we do not read it.
void NoProfileEnter(const char*) {}
void NoProfileLeave() {}

bool Alive(const Component* c) { return c && !c->isDestroyed() && c->gameObject().activeInHierarchy(); }

int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}

}  // namespace

// ------------------------------------------------------------------ records

struct BodyRec;
struct ColliderRec;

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
    std::unique_ptr<btEmptyShape> empty;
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

struct PhysicsWorld::Impl {
    PhysicsWorld* owner = nullptr;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    struct Filter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            auto* a = static_cast<ObjectTag*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
            auto* b = static_cast<ObjectTag*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
            if (!a || !b) return false;
            if (a->isStatic && b->isStatic) return false;
            if (a->body && a->body == b->body) return false;
            return true;
        }
    } filter;

    glm::vec3 gravity{0.0f, -18.0f, 0.0f};
    uint32_t matrix[32];
    std::vector<std::unique_ptr<btCollisionShape>> graveyard;  // shapes of removed body parts
    std::vector<float> keyScratch;
    std::vector<BodyRec*> order;
    uint32_t nextColliderId = 1, nextBodyId = 1;
    std::map<uint32_t, std::unique_ptr<ColliderRec>> colliders;
    std::map<uint32_t, std::unique_ptr<BodyRec>> bodies;
    std::map<uint32_t, std::unique_ptr<JointRec>> joints;  // by creation order
    uint32_t nextJointId = 1;
    std::map<uint64_t, PairRec> pairs;  // touching now, by (a << 32 | b)
    bool unloading = false;
    bool structureChanged = false;  // colliders or bodies came or went since the last sync

    Impl() {
        for (auto& row : matrix) row = ~0u;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setForceUpdateAllAabbs(false);
        dispatcher.setNearCallback(&NearCallback);
        world.setWorldUserInfo(this);
        world.setGravity(btVector3(0, 0, 0));
    }

    ~Impl() {
        for (auto& [j, rec] : joints)
            if (rec->constraint) world.removeConstraint(rec->constraint.get());
        joints.clear();
        for (auto& [id, c] : colliders) Unplace(*c);
        for (auto& [id, b] : bodies)
            if (b->inWorld) world.removeRigidBody(b->body.get());
    }

    // ---------------------------------------------------------------- filtering

    static bool DynamicBody(const ObjectTag* t) {
        return t->isBodyObject && t->body && t->body->rb && !t->body->rb->isKinematic;
    }

    // Whether two Bullet objects may touch this step (read every step: layers, kinematic and
    // detectCollisions may change at any time).
    bool ObjectsMayTouch(const ObjectTag* a, const ObjectTag* b) const {
        if (a->isBodyObject && a->body->rb && !a->body->rb->detectCollisions) return false;
        if (b->isBodyObject && b->body->rb && !b->body->rb->detectCollisions) return false;
        if (!a->trigger && !b->trigger && !DynamicBody(a) && !DynamicBody(b)) return false;
        return (a->collideMask & b->layerBits) != 0;
    }

    bool CollidersMayTouch(const ColliderRec* a, const ColliderRec* b) const {
        if (!a || !b || !a->placed || !b->placed) return false;
        return (matrix[a->layer()] >> b->layer()) & 1u;
    }

    static ColliderRec* ShapeCollider(const btCollisionShape* s) {
        return s ? static_cast<ColliderRec*>(s->getUserPointer()) : nullptr;
    }

    // The collider of a contact point or a ray hit on this object (index: the compound child).
    static ColliderRec* Resolve(const ObjectTag* tag, int index) {
        if (!tag) return nullptr;
        if (tag->single) return tag->single;
        if (!tag->body) return nullptr;
        const auto& parts = tag->body->parts;
        if (index >= 0 && static_cast<size_t>(index) < parts.size() && parts[static_cast<size_t>(index)]->shape &&
            !parts[static_cast<size_t>(index)]->shape->isConcave())
            return parts[static_cast<size_t>(index)];
        for (ColliderRec* p : parts)
            if (p->shape && p->shape->isConcave()) return p;
        return parts.size() == 1 ? parts[0] : nullptr;
    }

    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
        auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        auto* t0 = static_cast<ObjectTag*>(o0->getUserPointer());
        auto* t1 = static_cast<ObjectTag*>(o1->getUserPointer());
        Impl* impl = current;
        bool allowed = t0 && t1 && impl && impl->ObjectsMayTouch(t0, t1);
        btManifoldArray manifolds;
        if (pair.m_algorithm) pair.m_algorithm->getAllContactManifolds(manifolds);
        if (!allowed) {
            for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
            return;
        }
        // Points left over from collider pairs that may no longer touch (a layer pair ignored
        // since, inside a compound) go before the solver sees them.
        for (int i = 0; i < manifolds.size(); ++i) {
            btPersistentManifold* m = manifolds[i];
            auto* a = static_cast<ObjectTag*>(m->getBody0()->getUserPointer());
            auto* b = static_cast<ObjectTag*>(m->getBody1()->getUserPointer());
            for (int p = m->getNumContacts() - 1; p >= 0; --p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                if (!impl->CollidersMayTouch(Resolve(a, pt.m_index0), Resolve(b, pt.m_index1))) m->removeContactPoint(p);
            }
        }
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    }

    static bool ChildPair(const btCollisionShape* s0, const btCollisionShape* s1) {
        ColliderRec* a = ShapeCollider(s0);
        ColliderRec* b = ShapeCollider(s1);
        if (!a || !b || !current) return true;
        return current->CollidersMayTouch(a, b);
    }

    static ColliderRec* WrapperCollider(const btCollisionObjectWrapper* w) {
        for (const btCollisionObjectWrapper* p = w; p; p = p->m_parent)
            if (ColliderRec* c = ShapeCollider(p->getCollisionShape())) return c;
        auto* tag = static_cast<ObjectTag*>(w->getCollisionObject()->getUserPointer());
        return tag ? tag->single : nullptr;
    }

    static bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int /*partId0*/, int /*index0*/,
                             const btCollisionObjectWrapper* w1, int partId1, int index1) {
        // A convex shape against a triangle mesh: the mesh is always the second object. Contacts
        // on the seam between two triangles get the face normal, so nothing catches on it.
        if (w1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
            btAdjustInternalEdgeContacts(cp, w1, w0, partId1, index1);
        ColliderRec* a = WrapperCollider(w0);
        ColliderRec* b = WrapperCollider(w1);
        static const PhysicMaterial defaults;
        const PhysicMaterial& ma = a && a->c && a->c->sharedMaterial ? *a->c->sharedMaterial : defaults;
        const PhysicMaterial& mb = b && b->c && b->c->sharedMaterial ? *b->c->sharedMaterial : defaults;
        cp.m_combinedFriction =
            PhysicMaterial::Combine(ma.dynamicFriction, ma.frictionCombine, mb.dynamicFriction, mb.frictionCombine);
        cp.m_combinedRestitution =
            PhysicMaterial::Combine(ma.bounciness, ma.bounceCombine, mb.bounciness, mb.bounceCombine);
        return true;
    }

    // The world whose step is running (Bullet's callbacks are process-wide function pointers).
    static inline Impl* current = nullptr;

    // ---------------------------------------------------------------- placement

    // Bodies resting on something that goes away (or stops colliding) must not stay asleep.
    void WakeTouching(const btCollisionObject* o) {
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* other = m->getBody0() == o ? m->getBody1() : m->getBody1() == o ? m->getBody0() : nullptr;
            if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate(true);
        }
    }

    void WakeAllBodies() {
        for (auto& [id, b] : bodies)
            if (b->inWorld && b->rb && !b->rb->isKinematic) b->body->activate(true);
    }

    void Unplace(ColliderRec& r) {
        if (!r.placed) return;
        if (r.object) {
            WakeTouching(r.object.get());
            world.removeCollisionObject(r.object.get());
            r.object.reset();
            r.shape.reset();
            if (r.flatObject) {
                WakeTouching(r.flatObject.get());
                world.removeCollisionObject(r.flatObject.get());
                r.flatObject.reset();
            }
            r.flatShape.reset();
        } else if (r.body) {
            auto& parts = r.body->parts;
            parts.erase(std::remove(parts.begin(), parts.end(), &r), parts.end());
            r.body->dirty = true;
            // The body's compound still points at the shape until it is rebuilt.
            if (r.shape) graveyard.push_back(std::move(r.shape));
        }
        r.shape.reset();
        r.body = nullptr;
        r.placed = false;
        r.poseVersion = ~0ull;
    }

    BodyRec* BodyOf(const Collider& c) const {
        Rigidbody* rb = c.GetComponentInParent<Rigidbody>();
        if (!rb || !rb->world_ || !Alive(rb)) return nullptr;
        auto it = bodies.find(rb->id_);
        return it == bodies.end() ? nullptr : it->second.get();
    }

    void UpdateCollider(ColliderRec& r) {
        Collider* c = r.c;
        bool want = c && Alive(c) && c->enabled();
        if (!want) {
            Unplace(r);
            return;
        }
        BodyRec* body = BodyOf(*c);
        std::vector<float>& key = keyScratch;
        key.clear();
        c->AppendShapeKey(key);
        glm::vec3 scale = c->transform().lossyScale();
        if (r.placed && r.body == body && r.trigger == c->isTrigger && SameKey(key, r.key) && SameBits(scale, r.scale))
            return;
        Unplace(r);
        r.key = key;
        r.scale = scale;
        r.trigger = c->isTrigger;
        r.placed = true;  // placed even without a shape (an empty mesh), so changes are seen
        r.body = nullptr;
        bool own = !body || r.trigger;
        if (!own || !c->CreateSplitShapes(scale, r.shape, r.flatShape)) {
            r.flatShape.reset();
            r.shape = c->CreateShape(scale);
        }
        if (!r.shape) return;
        r.shape->setUserPointer(&r);
        if (body && body->parts.empty() && !r.trigger && r.shape->isConcave() && !body->rb->isKinematic)
            Log::Warning("Physics", "mesh collider on \"" + c->gameObject().name +
                                        "\" is part of a moving body; triangle meshes only collide as static or kinematic");
        if (body && !r.trigger) {
            r.body = body;
            auto& parts = body->parts;
            parts.insert(std::upper_bound(parts.begin(), parts.end(), &r,
                                          [](const ColliderRec* x, const ColliderRec* y) { return x->id < y->id; }),
                         &r);
            body->dirty = true;
            return;
        }
        // An object of its own: a static collider, or a trigger (which follows its body, if any).
        r.body = body;
        r.tag = ObjectTag{};
        r.tag.body = body;
        r.tag.single = &r;
        r.tag.trigger = r.trigger;
        r.tag.isStatic = body == nullptr;
        r.object = std::make_unique<btCollisionObject>();
        r.object->setCollisionShape(r.shape.get());
        r.object->setUserPointer(&r.tag);
        int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        flags |= body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        r.object->setCollisionFlags(flags);
        if (body) r.object->setActivationState(DISABLE_DEACTIVATION);
        if (r.flatShape) {
            r.flatShape->setUserPointer(&r);
            r.flatTag = r.tag;
            r.flatTag.flatZ = true;
            r.flatObject = std::make_unique<btCollisionObject>();
            r.flatObject->setCollisionShape(r.flatShape.get());
            r.flatObject->setUserPointer(&r.flatTag);
            r.flatObject->setCollisionFlags(flags);
            if (body) r.flatObject->setActivationState(DISABLE_DEACTIVATION);
        }
        PlaceOwnObject(r);
        world.addCollisionObject(r.object.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        if (r.flatObject)
            world.addCollisionObject(r.flatObject.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    }

    void PlaceOwnObject(ColliderRec& r) {
        Transform& t = r.c->transform();
        r.object->setWorldTransform(Pose(t.TransformPoint(r.c->shapeCenter()), t.rotation()));
        r.object->setInterpolationWorldTransform(r.object->getWorldTransform());
        if (r.flatObject) {
            r.flatObject->setWorldTransform(r.object->getWorldTransform());
            r.flatObject->setInterpolationWorldTransform(r.object->getWorldTransform());
        }
        r.poseVersion = t.version();
    }

    // Pose of a collider's shape in its body's object frame (body scale included), built from
    // local poses only so it is exact and steady while the body moves.
    static btTransform RelativeShapePose(const Collider& c, const Transform& bodyT) {
        glm::vec3 pos(0.0f);
        glm::quat rot(1.0f, 0.0f, 0.0f, 0.0f);
        const Transform* t = &c.transform();
        glm::vec3 center = c.shapeCenter() * t->lossyScale();
        while (t && t != &bodyT) {
            pos = t->localPosition() + t->localRotation() * (t->localScale() * pos);
            rot = t->localRotation() * rot;
            t = t->parent();
        }
        pos = bodyT.lossyScale() * pos;
        return Pose(pos + rot * center, rot);
    }

    // ---------------------------------------------------------------- bodies

    void ComputeAutoMass(BodyRec& b) {
        b.autoCom = glm::vec3(0.0f);
        b.autoPrincipal = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        b.autoInertiaUnit = glm::vec3(1.0f);
        if (b.parts.empty()) return;
        // Uniform density over the parts' volumes (bounding boxes of the shapes).
        btCompoundShape tmp(false);
        std::vector<btScalar> masses;
        float total = 0.0f;
        for (ColliderRec* p : b.parts) {
            btVector3 lo, hi;
            p->shape->getAabb(btTransform::getIdentity(), lo, hi);
            btVector3 e = hi - lo;
            float v = std::max(e.x() * e.y() * e.z(), 1e-9f);
            masses.push_back(v);
            total += v;
            tmp.addChildShape(RelativeShapePose(*p->c, b.rb->transform()), p->shape.get());
        }
        for (auto& m : masses) m /= total;
        btTransform principal;
        btVector3 inertia;
        tmp.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        b.autoCom = ToGlm(principal.getOrigin());
        b.autoPrincipal = ToGlm(principal.getRotation());
        b.autoInertiaUnit = glm::max(ToGlm(inertia), glm::vec3(1e-6f));
    }

    void RebuildShape(BodyRec& b) {
        ComputeAutoMass(b);
        b.dirty = false;
        bool wasIn = b.inWorld;
        if (wasIn) RemoveFromWorld(b);
        b.compound.reset();
        if (!b.parts.empty()) {
            b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
            for (ColliderRec* p : b.parts) {
                p->childLocal = b.offset().inverse() * RelativeShapePose(*p->c, b.rb->transform());
                b.compound->addChildShape(p->childLocal, p->shape.get());
            }
        }
        if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
        btCollisionShape* shape = b.compound ? static_cast<btCollisionShape*>(b.compound.get()) : b.empty.get();
        if (!b.body) {
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, btVector3(1, 1, 1));
            info.m_linearDamping = 0.0f;
            info.m_angularDamping = 0.0f;
            b.body = std::make_unique<btRigidBody>(info);
            b.body->setUserPointer(&b.tag);
            b.body->setFlags((b.body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY) | BT_DISABLE_WORLD_GRAVITY);
            b.tag = ObjectTag{};
            b.tag.body = &b;
            b.tag.isBodyObject = true;
            b.body->setWorldTransform(Pose(b.rb->transform().position(), b.rb->transform().rotation()) * b.offset());
            b.teleport = true;
        } else {
            b.body->setCollisionShape(shape);
        }
        b.appliedMass = -1.0f;  // mass properties are applied again
    }

    void AddToWorld(BodyRec& b) {
        if (b.inWorld) return;
        bool kin = b.rb->isKinematic;
        int flags = b.body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        flags = kin ? (flags | btCollisionObject::CF_KINEMATIC_OBJECT) : (flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        b.body->setCollisionFlags(flags);
        b.appliedKinematic = kin;
        b.appliedMass = -1.0f;
        ApplyMass(b);
        world.addRigidBody(b.body.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        b.body->forceActivationState(kin ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        b.body->activate(true);
        b.inWorld = true;
        b.teleport = true;
    }

    void RemoveFromWorld(BodyRec& b) {
        if (!b.inWorld) return;
        world.removeRigidBody(b.body.get());
        b.inWorld = false;
    }

    void ApplyMass(BodyRec& b) {
        Rigidbody& rb = *b.rb;
        // The Bullet frame: explicit values stay, automatic ones follow the parts.
        glm::vec3 com = rb.explicitCenterOfMass_ ? rb.centerOfMass_ : b.autoCom;
        glm::quat principal = rb.explicitInertia_ ? rb.inertiaTensorRotation_ : b.autoPrincipal;
        float mass = std::max(rb.mass, 1e-7f);
        glm::vec3 inertia = rb.explicitInertia_ ? rb.inertiaTensor_ : b.autoInertiaUnit * mass;
        if (!rb.explicitCenterOfMass_) rb.centerOfMass_ = com;
        if (!rb.explicitInertia_) {
            rb.inertiaTensor_ = inertia;
            rb.inertiaTensorRotation_ = principal;
        }
        if (!SameBits(com, b.com) || !SameBits(principal, b.principal)) {
            // Keep the object where it is; move the Bullet frame under it.
            btTransform objectPose = b.body->getWorldTransform() * b.offset().inverse();
            b.com = com;
            b.principal = principal;
            ++b.frameGeneration;
            b.body->setWorldTransform(objectPose * b.offset());
            b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
            if (b.compound)
                for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
                    ColliderRec* p = b.parts[static_cast<size_t>(i)];
                    p->childLocal = b.offset().inverse() * RelativeShapePose(*p->c, rb.transform());
                    b.compound->updateChildTransform(i, p->childLocal, false);
                }
            if (b.compound) b.compound->recalculateLocalAabb();
        }
        bool kin = rb.isKinematic;
        float m = kin ? 0.0f : mass;
        glm::vec3 in = kin ? glm::vec3(0.0f) : glm::max(inertia, glm::vec3(1e-9f));
        if (m != b.appliedMass || !SameBits(in, b.appliedInertia)) {
            b.body->setMassProps(m, ToBt(in));
            b.body->updateInertiaTensor();
            b.appliedMass = m;
            b.appliedInertia = in;
            b.appliedGravity = glm::vec3(NAN);
            b.appliedSleepThreshold = -1.0f;
        }
        ApplySleepThreshold(b, mass, inertia);
    }

    // Bullet puts a body to sleep when its speed and its turning rate both stay under their
    // thresholds; both come from the one energy per kilogram, the turning rate's about the
    // axis that is hardest to turn (so no way of turning carries more than that energy).
    static void ApplySleepThreshold(BodyRec& b, float mass, const glm::vec3& inertia) {
        const float energy = std::max(b.rb->sleepThreshold, 0.0f);
        if (energy == b.appliedSleepThreshold) return;
        const float hardest = std::max({inertia.x, inertia.y, inertia.z, 1e-9f});
        b.body->setSleepingThresholds(std::sqrt(2.0f * energy), std::sqrt(2.0f * energy * mass / hardest));
        b.appliedSleepThreshold = energy;
    }

    static btVector3 LinearFactor(RigidbodyConstraints c) {
        return btVector3(HasConstraint(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                         HasConstraint(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                         HasConstraint(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1);
    }
    static btVector3 AngularFactor(RigidbodyConstraints c) {
        return btVector3(HasConstraint(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                         HasConstraint(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                         HasConstraint(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1);
    }

    void UpdateChildPoses(BodyRec& b) {
        if (!b.compound) return;
        bool changed = false;
        for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
            ColliderRec* p = b.parts[static_cast<size_t>(i)];
            btTransform local = b.offset().inverse() * RelativeShapePose(*p->c, b.rb->transform());
            if (!SameBits(local, p->childLocal)) {
                p->childLocal = local;
                b.compound->updateChildTransform(i, local, false);
                changed = true;
            }
        }
        if (changed) b.compound->recalculateLocalAabb();
    }

    // Carries the scene into Bullet before a step (or before a query).
    void Sync(float dt, bool applyForces) {
        structureChanged = false;
        // Bodies that went away.
        for (auto& [id, b] : bodies) {
            bool want = Alive(b->rb);
            if (!want && b->inWorld) RemoveFromWorld(*b);
        }
        // Colliders: placement, shape, body, trigger flag.
        for (auto& [id, r] : colliders) UpdateCollider(*r);
        RestoreInterpolatedPoses();
        // Bodies: shape, world membership, settings, pose, forces.
        for (auto& [id, bp] : bodies) {
            BodyRec& b = *bp;
            if (!Alive(b.rb)) continue;
            Rigidbody& rb = *b.rb;
            if (b.dirty || !b.body) RebuildShape(b);
            if (!b.inWorld) AddToWorld(b);
            if (rb.isKinematic != b.appliedKinematic) {
                RemoveFromWorld(b);
                AddToWorld(b);
            }
            ApplyMass(b);
            UpdateChildPoses(b);
            Transform& t = rb.transform();
            // Pose: a transform that was moved by someone else is a teleport.
            bool moved = t.version() != b.writtenVersion || b.teleport;
            glm::vec3 pos = t.position();
            glm::quat rot = t.rotation();
            auto& pend = rb.pending_;
            if (pend.movePosition) pos = pend.targetPosition;
            if (pend.moveRotation) rot = glm::normalize(pend.targetRotation);
            bool move = pend.movePosition || pend.moveRotation;
            if (rb.isKinematic) {
                b.body->setWorldTransform(Pose(pos, rot) * b.offset());
                if (b.teleport) b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
            } else if (moved || move) {
                b.body->setWorldTransform(Pose(pos, rot) * b.offset());
                b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
                b.body->activate(true);
                b.posesKnown = 0;
            }
            if (moved || move) world.updateSingleAabb(b.body.get());
            b.teleport = false;
            pend.movePosition = pend.moveRotation = false;
            // Settings.
            if (rb.constraints != b.appliedConstraints) {
                b.body->setLinearFactor(LinearFactor(rb.constraints));
                b.body->setAngularFactor(AngularFactor(rb.constraints));
                b.appliedConstraints = rb.constraints;
            }
            glm::vec3 g = rb.useGravity && !rb.isKinematic ? gravity : glm::vec3(0.0f);
            if (!SameBits(g, b.appliedGravity)) {
                b.body->setGravity(ToBt(g));
                b.appliedGravity = g;
            }
            if (rb.wakeRequested_) {
                b.body->activate(true);
                rb.wakeRequested_ = false;
            }
            if (!applyForces) continue;
            b.stepForce = b.stepTorque = btVector3(0, 0, 0);
            if (rb.isKinematic) {
                pend = Rigidbody::Pending{};
                continue;
            }
            btVector3 lf = b.body->getLinearFactor(), af = b.body->getAngularFactor();
            if (!SameBits(rb.velocity, b.writtenVelocity) || !SameBits(rb.angularVelocity, b.writtenAngular) || pend.any)
                b.body->activate(true);
            btVector3 v = ToBt(rb.velocity) * lf;
            btVector3 w = ToBt(rb.angularVelocity) * af;
            if (pend.any) {
                v += (ToBt(pend.velocityChange) + ToBt(pend.acceleration) * dt) * lf;
                w += (ToBt(pend.angularVelocityChange) + ToBt(pend.angularAcceleration) * dt) * af;
            }
            b.body->setLinearVelocity(v);
            b.body->setAngularVelocity(w);
            if (pend.any) {
                b.body->applyCentralImpulse(ToBt(pend.impulse));
                b.body->applyTorqueImpulse(ToBt(pend.angularImpulse));
                b.body->applyCentralForce(ToBt(pend.force));
                b.body->applyTorque(ToBt(pend.torque));
            }
            b.stepVelocity = ToGlm(b.body->getLinearVelocity());
            b.stepForce = b.body->getTotalForce();
            b.stepTorque = b.body->getTotalTorque();
            pend = Rigidbody::Pending{};
        }
        // Own objects (static colliders and triggers) follow their transforms.
        for (auto& [id, r] : colliders) {
            if (!r->object) continue;
            if (r->c->transform().version() != r->poseVersion) {
                PlaceOwnObject(*r);
                world.updateSingleAabb(r->object.get());
                if (r->flatObject) world.updateSingleAabb(r->flatObject.get());
            }
        }
        // Layer masks of every object. A change (a layer or the matrix) may drop a support, so
        // sleeping bodies wake up to find out.
        bool masksChanged = false;
        for (auto& [id, r] : colliders)
            if (r->object) {
                uint32_t bits = 1u << r->layer(), mask = matrix[r->layer()];
                masksChanged = masksChanged || bits != r->tag.layerBits || mask != r->tag.collideMask;
                r->tag.layerBits = r->flatTag.layerBits = bits;
                r->tag.collideMask = r->flatTag.collideMask = mask;
            }
        for (auto& [id, b] : bodies) {
            uint32_t bits = 0, mask = 0;
            for (ColliderRec* p : b->parts) {
                bits |= 1u << p->layer();
                mask |= matrix[p->layer()];
            }
            masksChanged = masksChanged || bits != b->tag.layerBits || mask != b->tag.collideMask;
            b->tag.layerBits = bits;
            b->tag.collideMask = mask;
        }
        if (masksChanged) WakeAllBodies();
        // Sleep requests last: a body told to sleep sleeps, whatever else woke it in this sync.
        for (auto& [id, b] : bodies) {
            Rigidbody* rb = b->rb;
            if (!b->inWorld || !Alive(rb) || !rb->sleepRequested_) continue;
            b->body->setLinearVelocity(btVector3(0, 0, 0));
            b->body->setAngularVelocity(btVector3(0, 0, 0));
            rb->velocity = rb->angularVelocity = glm::vec3(0.0f);
            b->writtenVelocity = b->writtenAngular = glm::vec3(0.0f);
            b->stepVelocity = glm::vec3(0.0f);
            b->stepForce = b->stepTorque = btVector3(0, 0, 0);
            b->body->clearForces();
            if (!rb->isKinematic) b->body->setActivationState(ISLAND_SLEEPING);
            rb->sleepRequested_ = false;
        }
        SyncJoints();
        bool pendingRebuild = false;
        for (auto& [id, b] : bodies) pendingRebuild = pendingRebuild || (b->dirty && b->compound);
        if (!pendingRebuild) graveyard.clear();
    }

    void SyncJoints() {
        for (auto& [id, rec] : joints) {
            Joint& joint = *rec->j;
            Rigidbody* ra = joint.GetComponent<Rigidbody>();
            BodyRec* a = nullptr;
            BodyRec* b = nullptr;
            bool ok = Alive(&joint) && ra && ra->world_;
            if (ok) {
                auto it = bodies.find(ra->id_);
                a = it != bodies.end() && it->second->inWorld ? it->second.get() : nullptr;
                ok = a != nullptr;
            }
            if (ok && joint.connectedBody) {
                auto it = joint.connectedBody->world_ ? bodies.find(joint.connectedBody->id_) : bodies.end();
                b = it != bodies.end() && it->second->inWorld ? it->second.get() : nullptr;
                ok = b != nullptr;
            }
            btRigidBody* ba = ok ? a->body.get() : nullptr;
            btRigidBody* bb = ok ? (b ? b->body.get() : &btTypedConstraint::getFixedBody()) : nullptr;
            uint64_t ga = a ? a->frameGeneration : 0, gb = b ? b->frameGeneration : 0;
            if (rec->constraint && (!ok || ba != rec->a || bb != rec->b || ga != rec->genA || gb != rec->genB ||
                                    rec->disableCollisions == joint.enableCollision)) {
                world.removeConstraint(rec->constraint.get());
                rec->constraint.reset();
            }
            if (!ok || rec->constraint) continue;
            // The joint frame on this object, then in each body's Bullet frame.
            Transform& t = joint.transform();
            glm::vec3 x = glm::length(joint.axis) > 1e-6f ? glm::normalize(joint.axis) : glm::vec3(1, 0, 0);
            glm::vec3 y = joint.secondaryAxis();
            y = y - x * glm::dot(x, y);
            if (glm::length(y) < 1e-6f) y = std::fabs(x.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1), y = y - x * glm::dot(x, y);
            y = glm::normalize(y);
            glm::vec3 z = glm::cross(x, y);
            btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
            btTransform local(basis, ToBt(joint.anchor * t.lossyScale()));
            btTransform objectA = Pose(t.position(), t.rotation());
            btTransform worldFrame = objectA * local;
            btTransform frameA = a->offset().inverse() * local;
            btTransform frameB = bb->getWorldTransform().inverse() * worldFrame;
            rec->constraint.reset(joint.CreateConstraint(*ba, *bb, frameA, frameB));
            rec->a = ba;
            rec->b = bb;
            rec->genA = ga;
            rec->genB = gb;
            rec->disableCollisions = !joint.enableCollision;
            world.addConstraint(rec->constraint.get(), rec->disableCollisions);
        }
    }

    // ---------------------------------------------------------------- poses we wrote

    // How a body's transform stands against what the world last wrote to it: as written after
    // a step, as blended for drawing, or moved by someone else since.
    enum class Stamp { Moved, Written, Interpolated };
    struct Stamped {
        BodyRec* body;
        Stamp stamp;
    };
    std::vector<Stamped> stamped;

    static Stamp StampOf(const BodyRec& b) {
        const uint64_t v = b.rb->transform().version();
        if (v == b.writtenVersion) return Stamp::Written;
        if (v == b.interpolatedVersion) return Stamp::Interpolated;
        return Stamp::Moved;
    }

    // Bodies in the world, parents first, each with its stamp as it stands now.
    void CollectStamps() {
        stamped.clear();
        for (auto& [id, b] : bodies)
            if (b->inWorld && Alive(b->rb)) stamped.push_back({b.get(), StampOf(*b)});
        std::stable_sort(stamped.begin(), stamped.end(), [](const Stamped& x, const Stamped& y) {
            return Depth(x.body->rb->transform()) < Depth(y.body->rb->transform());
        });
    }

    // Moving a body's transform moves the bodies below it in the hierarchy too. That is the
    // world's own doing, not a teleport: their stamps follow.
    void Restamp(const BodyRec& moved) {
        const Transform& parent = moved.rb->transform();
        for (const Stamped& s : stamped) {
            if (s.body == &moved || s.stamp == Stamp::Moved) continue;
            Transform& t = s.body->rb->transform();
            if (!t.IsChildOf(parent)) continue;
            if (s.stamp == Stamp::Written) s.body->writtenVersion = t.version();
            else s.body->interpolatedVersion = t.version();
        }
    }

    // A body drawn at a blended pose goes back to its own pose before the step (parents first,
    // so a child's pose is rebuilt under its parent's own pose).
    void RestoreInterpolatedPoses() {
        CollectStamps();
        for (const Stamped& s : stamped) {
            BodyRec& b = *s.body;
            if (StampOf(b) != Stamp::Interpolated) continue;
            Transform& t = b.rb->transform();
            t.SetPositionAndRotation(b.curPos, b.curRot);
            b.writtenVersion = t.version();
            Restamp(b);
        }
    }

    // ---------------------------------------------------------------- the step

    struct KinematicWay {
        btRigidBody* body;
        btTransform from, to;
    };
    std::vector<KinematicWay> kinematicWays;
    int lastSubsteps = 1;

    // Bullet steps n times by dt / n. Bullet clears the forces after each of its steps, so the
    // forces of this step are put back before every later substep; a kinematic body is moved
    // a share of its way before each, so it pushes with the speed of its motion throughout.
    // Substeps for this step: enough that no point of an awake body falls more than
    // kFallPerSubstep in one (its centre's fall plus what its turning adds), at most `most`.
    int SubstepsFor(float dt, int most) const {
        const float g = glm::length(gravity);
        if (most <= 1 || !(g > 0.0f)) return std::max(most, 1);
        const btVector3 down = ToBt(gravity / g);
        float fastest = 0.0f;
        for (const auto& [id, b] : bodies) {
            if (!b->inWorld || !b->body->isActive() || !b->rb || b->rb->isKinematic) continue;
            // The body's lowest point may fall faster than its centre while it turns.
            btVector3 centre;
            btScalar reach = 0.0f;
            b->body->getCollisionShape()->getBoundingSphere(centre, reach);
            const float fall = b->body->getLinearVelocity().dot(down) + b->body->getAngularVelocity().length() * reach;
            fastest = std::max(fastest, fall);
        }
        const int n = static_cast<int>(std::ceil(fastest * dt / kFallPerSubstep));
        return std::clamp(n, 1, most);
    }

    void Step(float dt, int most) {
        const int n = SubstepsFor(dt, most);
        lastSubsteps = n;
        // Shallow penetrations are pushed out by a speed of depth × erp / step; over n substeps
        // that speed would be n times as large (a landing would bounce), so each substep
        // corrects its share and a step as a whole corrects as one step by dt does.
        world.getSolverInfo().m_erp = kErp / static_cast<float>(n);
        touches.clear();
        if (n <= 1) {
            world.stepSimulation(dt, 0);
            GatherTouches(0);
            return;
        }
        const float h = dt / static_cast<float>(n);
        kinematicWays.clear();
        for (auto& [id, b] : bodies) {
            if (!b->inWorld || !Alive(b->rb) || !b->rb->isKinematic) continue;
            const btTransform& from = b->body->getInterpolationWorldTransform();
            const btTransform& to = b->body->getWorldTransform();
            if (!SameBits(from, to)) kinematicWays.push_back({b->body.get(), from, to});
        }
        for (int i = 0; i < n; ++i) {
            if (i > 0)
                for (auto& [id, b] : bodies) {
                    if (!b->inWorld || !Alive(b->rb) || b->rb->isKinematic) continue;
                    if (!b->stepForce.isZero()) b->body->applyCentralForce(b->stepForce);
                    if (!b->stepTorque.isZero()) b->body->applyTorque(b->stepTorque);
                }
            const float share = static_cast<float>(i + 1) / static_cast<float>(n);
            for (const KinematicWay& k : kinematicWays) {
                btTransform t;
                t.setOrigin(k.from.getOrigin().lerp(k.to.getOrigin(), share));
                t.setRotation(k.from.getRotation().slerp(k.to.getRotation(), share));
                k.body->setWorldTransform(i + 1 == n ? k.to : t);
            }
            world.stepSimulation(h, 0);
            GatherTouches(i);
        }
    }

    // ---------------------------------------------------------------- after the step

    void WriteBack(float dt) {
        order.clear();
        for (auto& [id, b] : bodies)
            if (b->inWorld && Alive(b->rb)) order.push_back(b.get());
        // Parents first, so writing a parent does not displace a child body already written.
        std::stable_sort(order.begin(), order.end(), [](const BodyRec* x, const BodyRec* y) {
            return Depth(x->rb->transform()) < Depth(y->rb->transform());
        });
        for (BodyRec* b : order) {
            Rigidbody& rb = *b->rb;
            Transform& t = rb.transform();
            btTransform pose = b->body->getWorldTransform() * b->offset().inverse();
            glm::vec3 p = ToGlm(pose.getOrigin());
            glm::quat q = ToGlm(pose.getRotation());
            if (!SameBits(p, t.position()) || !SameBits(q, t.rotation())) t.SetPositionAndRotation(p, q);
            b->writtenVersion = t.version();
            if (b->posesKnown == 0) {
                b->prevPos = p;
                b->prevRot = q;
            } else {
                b->prevPos = b->curPos;
                b->prevRot = b->curRot;
            }
            b->curPos = p;
            b->curRot = q;
            b->posesKnown = std::min(b->posesKnown + 1, 2);
            btVector3 v = b->body->getLinearVelocity();
            btVector3 w = b->body->getAngularVelocity();
            if (!rb.isKinematic) {
                v *= 1.0f / (1.0f + std::max(rb.drag, 0.0f) * dt);
                w *= 1.0f / (1.0f + std::max(rb.angularDrag, 0.0f) * dt);
                float maxW = std::max(rb.maxAngularVelocity, 0.0f);
                if (w.length2() > maxW * maxW) w *= maxW / w.length();
                b->body->setLinearVelocity(v);
                b->body->setAngularVelocity(w);
            }
            rb.velocity = b->writtenVelocity = ToGlm(v);
            rb.angularVelocity = b->writtenAngular = ToGlm(w);
        }
    }

    static uint64_t PairKey(uint32_t a, uint32_t b) { return (static_cast<uint64_t>(a) << 32) | b; }

    glm::vec3 StepVelocity(const ColliderRec* r) const {
        if (!r->body || !r->body->rb || r->body->rb->isKinematic) return r->body ? r->body->stepVelocity : glm::vec3(0.0f);
        return r->body->stepVelocity;
    }

    enum class Phase { Enter, Stay, Exit };

    // Calls f on every component of the collider's object and of its body's object.
    template <class F> void ForReceivers(ColliderRec& r, F&& f) {
        GameObject* objs[2] = {&r.c->gameObject(), nullptr};
        if (r.body && r.body->rb && &r.body->rb->gameObject() != objs[0]) objs[1] = &r.body->rb->gameObject();
        for (GameObject* o : objs) {
            if (!o || o->isDestroyed() || !o->activeInHierarchy()) continue;
            // Components added by a callback are not called this time.
            const auto& comps = o->components();
            size_t count = comps.size();
            for (size_t i = 0; i < count && i < comps.size(); ++i)
                if (!comps[i]->isDestroyed()) f(*comps[i]);
        }
    }

    ColliderRec* Find(uint32_t id) const {
        auto it = colliders.find(id);
        return it == colliders.end() || !it->second->c ? nullptr : it->second.get();
    }

    Collision MakeCollision(ColliderRec& self, ColliderRec& other, const ContactData* data, bool selfIsA) const {
        Collision col;
        col.collider = other.c;
        col.rigidbody = other.body ? other.body->rb : nullptr;
        col.gameObject = &other.c->gameObject();
        col.transform = &other.c->transform();
        col.relativeVelocity = StepVelocity(&self) - StepVelocity(&other);
        if (data) {
            col.impulse = selfIsA ? data->impulse : -data->impulse;
            for (ContactPoint p : data->points) {
                if (!selfIsA) p.normal = -p.normal;
                p.thisCollider = self.c;
                p.otherCollider = other.c;
                col.contacts.push_back(p);
            }
        }
        return col;
    }

    void Send(uint32_t ida, uint32_t idb, bool trigger, Phase phase, const ContactData* data) {
        ColliderRec* a = Find(ida);
        ColliderRec* b = Find(idb);
        if (!a || !b) return;
        if (trigger) {
            auto call = [phase](Component& c, Collider& other) {
                if (phase == Phase::Enter) c.OnTriggerEnter(other);
                else if (phase == Phase::Stay) c.OnTriggerStay(other);
                else c.OnTriggerExit(other);
            };
            Collider* ca = a->c;
            Collider* cb = b->c;
            ForReceivers(*a, [&](Component& c) { call(c, *cb); });
            b = Find(idb);
            a = Find(ida);
            if (!a || !b) return;
            ForReceivers(*b, [&](Component& c) { call(c, *ca); });
            return;
        }
        auto call = [phase](Component& c, const Collision& col) {
            if (phase == Phase::Enter) c.OnCollisionEnter(col);
            else if (phase == Phase::Stay) c.OnCollisionStay(col);
            else c.OnCollisionExit(col);
        };
        Collision forA = MakeCollision(*a, *b, data, true);
        Collision forB = MakeCollision(*b, *a, data, false);
        ForReceivers(*a, [&](Component& c) { call(c, forA); });
        a = Find(ida);
        b = Find(idb);
        if (!a || !b) return;
        ForReceivers(*b, [&](Component& c) { call(c, forB); });
    }

    struct Touch {
        uint64_t key;
        PairRec pair;
        ContactPoint point;  // normal from b towards a
        float impulse;
        int substep;
    };
    struct Event {
        uint64_t key;
        PairRec pair;
        Phase phase;
        int data;  // index into contactPool, or -1
    };
    // Scratch storage reused from step to step.
    std::vector<Touch> touches;
    std::vector<ContactData> contactPool;
    std::vector<std::pair<uint64_t, std::pair<PairRec, int>>> unified;
    std::vector<Event> events;

    // Notes what touches after a substep. A pair touches in a step if it touched after any of
    // its substeps (a resting contact the solver has just pushed clear is still a contact); its
    // contact points are those of the last substep it touched in, its impulse the sum of all.
    void GatherTouches(int substep) {
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            auto* t0 = static_cast<const ObjectTag*>(m->getBody0()->getUserPointer());
            auto* t1 = static_cast<const ObjectTag*>(m->getBody1()->getUserPointer());
            if (!t0 || !t1) continue;
            bool trigger = t0->trigger || t1->trigger;
            if (!trigger && !DynamicBody(t0) && !DynamicBody(t1)) continue;
            for (int p = 0; p < m->getNumContacts(); ++p) {
                const btManifoldPoint& pt = m->getContactPoint(p);
                if (pt.getDistance() > (trigger ? 0.0f : kCollisionContactDistance)) continue;
                ColliderRec* a = Resolve(t0, pt.m_index0);
                ColliderRec* b = Resolve(t1, pt.m_index1);
                if (!a || !b || a == b || !CollidersMayTouch(a, b)) continue;
                bool swapped = a->id > b->id;
                if (swapped) std::swap(a, b);
                Touch t{PairKey(a->id, b->id), PairRec{a->id, b->id, trigger}, {}, 0.0f, substep};
                if (!trigger) {
                    glm::vec3 normal = ToGlm(pt.m_normalWorldOnB);  // from body1 towards body0
                    t.point.normal = swapped ? -normal : normal;    // now from b towards a
                    t.point.point = ToGlm((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5f);
                    t.point.separation = pt.getDistance();
                    t.impulse = pt.getAppliedImpulse();
                }
                touches.push_back(t);
            }
        }
    }

    void Notify() {
        std::stable_sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
        // One entry per touching pair, with its contact points.
        unified.clear();
        size_t poolUsed = 0;
        int pointsSubstep = -1;
        for (const Touch& t : touches) {
            if (unified.empty() || unified.back().first != t.key) {
                pointsSubstep = t.substep;
                int data = -1;
                if (!t.pair.trigger) {
                    if (poolUsed == contactPool.size()) contactPool.emplace_back();
                    ContactData& d = contactPool[poolUsed];
                    d.points.clear();
                    d.impulse = glm::vec3(0.0f);
                    data = static_cast<int>(poolUsed++);
                }
                unified.push_back({t.key, {t.pair, data}});
            }
            int data = unified.back().second.second;
            if (data >= 0) {
                ContactData& d = contactPool[static_cast<size_t>(data)];
                if (t.substep != pointsSubstep) {
                    d.points.clear();
                    pointsSubstep = t.substep;
                }
                d.points.push_back(t.point);
                d.impulse += t.point.normal * t.impulse;
            }
        }
        events.clear();
        bool changed = false;
        auto itOld = pairs.begin();
        auto itNew = unified.begin();
        while (itOld != pairs.end() || itNew != unified.end()) {
            if (itNew == unified.end() || (itOld != pairs.end() && itOld->first < itNew->first)) {
                events.push_back({itOld->first, itOld->second, Phase::Exit, -1});
                ++itOld;
                changed = true;
            } else if (itOld == pairs.end() || itNew->first < itOld->first) {
                events.push_back({itNew->first, itNew->second.first, Phase::Enter, itNew->second.second});
                ++itNew;
                changed = true;
            } else {
                if (itOld->second.trigger != itNew->second.first.trigger) {
                    events.push_back({itOld->first, itOld->second, Phase::Exit, -1});
                    events.push_back({itNew->first, itNew->second.first, Phase::Enter, itNew->second.second});
                    changed = true;
                } else {
                    events.push_back({itNew->first, itNew->second.first, Phase::Stay, itNew->second.second});
                }
                ++itOld;
                ++itNew;
            }
        }
        if (changed) {
            pairs.clear();
            for (auto& [key, entry] : unified) pairs.emplace_hint(pairs.end(), key, entry.first);
        }
        // Callbacks may end pairs (disabling colliders) or start another step's worth of work;
        // dispatch from a copy of the list.
        std::vector<Event> todo;
        todo.swap(events);
        for (const Event& e : todo) {
            if (e.phase != Phase::Exit && pairs.find(e.key) == pairs.end()) continue;  // ended meanwhile
            Send(e.pair.a, e.pair.b, e.pair.trigger, e.phase,
                 e.data >= 0 ? &contactPool[static_cast<size_t>(e.data)] : nullptr);
        }
        todo.clear();
        events.swap(todo);
    }

    // Sends the exits of every pair a collider is in, at once (it was disabled or destroyed).
    void EndPairsOf(uint32_t id) {
        std::vector<PairRec> ended;
        for (auto it = pairs.begin(); it != pairs.end();) {
            if (it->second.a == id || it->second.b == id) {
                ended.push_back(it->second);
                it = pairs.erase(it);
            } else {
                ++it;
            }
        }
        if (unloading) return;
        for (const PairRec& p : ended) Send(p.a, p.b, p.trigger, Phase::Exit, nullptr);
    }

    // ---------------------------------------------------------------- rays

    struct RayFilter {
        const Impl* impl;
        uint32_t mask;
        bool planar;  // the ray runs parallel to the x-y plane
        bool Accept(const ColliderRec* r) const {
            return r && r->placed && !r->trigger && r->c && Alive(r->c) && r->c->enabled() && (mask >> r->layer()) & 1u;
        }
        bool AcceptObject(const btCollisionObject* o) const {
            auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
            return tag && !tag->trigger && (tag->layerBits & mask) != 0 && !(planar && tag->flatZ);
        }
        ColliderRec* Hit(const btCollisionWorld::LocalRayResult& r) const {
            auto* tag = static_cast<const ObjectTag*>(r.m_collisionObject->getUserPointer());
            int index = -1;
            if (r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart == -1) index = r.m_localShapeInfo->m_triangleIndex;
            ColliderRec* rec = Resolve(tag, tag && tag->single ? -1 : index);
            return Accept(rec) ? rec : nullptr;
        }
    };

    struct ClosestRay : btCollisionWorld::RayResultCallback {
        RayFilter filter;
        ColliderRec* hit = nullptr;
        btVector3 normal;
        explicit ClosestRay(RayFilter f) : filter(f) { m_flags = btTriangleRaycastCallback::kF_FilterBackfaces; }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return filter.AcceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            ColliderRec* rec = filter.Hit(r);
            if (!rec || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            hit = rec;
            normal = normalInWorldSpace ? r.m_hitNormalLocal
                                        : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            return r.m_hitFraction;
        }
    };

    struct AllRays : btCollisionWorld::RayResultCallback {
        RayFilter filter;
        struct One {
            float fraction;
            ColliderRec* rec;
            btVector3 normal;
        };
        std::vector<One> hits;
        explicit AllRays(RayFilter f) : filter(f) { m_flags = btTriangleRaycastCallback::kF_FilterBackfaces; }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return filter.AcceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            ColliderRec* rec = filter.Hit(r);
            if (!rec) return m_closestHitFraction;
            m_collisionObject = r.m_collisionObject;
            btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                             : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            hits.push_back({r.m_hitFraction, rec, n});
            return m_closestHitFraction;
        }
    };
};

// ------------------------------------------------------------------ PhysicsWorld

PhysicsWorld::PhysicsWorld(Runtime& runtime) : runtime_(runtime), impl_(std::make_unique<Impl>()) {
    impl_->owner = this;
    gContactAddedCallback = &Impl::ContactAdded;
    btSetCustomEnterProfileZoneFunc(&NoProfileEnter);
    btSetCustomLeaveProfileZoneFunc(&NoProfileLeave);
    gCompoundChildShapePairCallback = &Impl::ChildPair;
    gCompoundCompoundChildShapePairCallback = &Impl::ChildPair;
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& [id, r] : impl_->colliders)
        if (r->c) r->c->world_ = nullptr;
    for (auto& [id, b] : impl_->bodies)
        if (b->rb) b->rb->world_ = nullptr;
    for (auto& [id, rec] : impl_->joints) rec->j->world_ = nullptr;
    if (Impl::current == impl_.get()) Impl::current = nullptr;
}

glm::vec3 PhysicsWorld::gravity() const { return impl_->gravity; }
void PhysicsWorld::SetGravity(const glm::vec3& g) { impl_->gravity = g; }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("Physics", "IgnoreLayerCollision: layers must be 0 to 31");
        return;
    }
    uint32_t* m = impl_->matrix;
    if (ignore) {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    } else {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return ((impl_->matrix[a] >> b) & 1u) == 0;
}

uint32_t PhysicsWorld::LayerCollisionMask(int layer) const { return impl_->matrix[layer & 31]; }

void PhysicsWorld::SyncTransforms() {
    Impl::current = impl_.get();
    impl_->Sync(0.0f, false);
}

void PhysicsWorld::FixedStep(float dt) {
    Impl& w = *impl_;
    Impl::current = &w;
    w.Sync(dt, true);
    w.Step(dt, substeps_);
    ++stepCount_;
    w.WriteBack(dt);
    w.Notify();
    // A listener may add or remove listeners: call those there were when the step ended.
    std::vector<int> ids;
    ids.reserve(listeners_.size());
    for (const auto& [id, f] : listeners_) ids.push_back(id);
    for (int id : ids)
        for (auto& [lid, f] : listeners_)
            if (lid == id) {
                std::function<void()> call = f;
                call();
                break;
            }
}

void PhysicsWorld::ForgetSimulationState() {
    Impl& w = *impl_;
    Impl::current = &w;
    for (auto& [id, rec] : w.joints)
        if (rec->constraint) {
            w.world.removeConstraint(rec->constraint.get());
            rec->constraint.reset();
        }
    for (auto& [id, b] : w.bodies) w.RemoveFromWorld(*b);
    for (auto& [id, r] : w.colliders) {
        if (r->object) w.world.removeCollisionObject(r->object.get());
        if (r->flatObject) w.world.removeCollisionObject(r->flatObject.get());
    }
    // The broadphase is empty now: its tree and its proxy numbering start over.
    w.broadphase.resetPool(&w.dispatcher);
    w.solver.reset();
    for (auto& [id, r] : w.colliders) {
        if (r->object) {
            r->object->setDeactivationTime(0.0f);
            w.world.addCollisionObject(r->object.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        }
        if (r->flatObject)
            w.world.addCollisionObject(r->flatObject.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    }
    // The bodies go back at the next sync, in creation order, each with a new compound (whose
    // tree of parts has no history either).
    for (auto& [id, b] : w.bodies) {
        b->dirty = true;
        b->posesKnown = 0;
        b->stepForce = b->stepTorque = btVector3(0, 0, 0);
        b->appliedConstraints = static_cast<RigidbodyConstraints>(~0u);
        b->appliedGravity = glm::vec3(NAN);
        b->appliedSleepThreshold = -1.0f;
        if (!b->body) continue;
        if (b->rb && !b->rb->isKinematic && b->body->getActivationState() == ISLAND_SLEEPING) b->rb->sleepRequested_ = true;
        b->body->clearForces();
        b->body->setDeactivationTime(0.0f);
        b->body->setHitFraction(1.0f);
        b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
        b->body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
        b->body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::SetSubsteps(int n) { substeps_ = std::clamp(n, 1, 16); }
int PhysicsWorld::lastSubsteps() const { return impl_->lastSubsteps; }

int PhysicsWorld::AddStepListener(std::function<void()> listener) {
    const int id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void PhysicsWorld::RemoveStepListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l.first == id; }),
                     listeners_.end());
}

int PhysicsWorld::AwakeBodyCount() const {
    int n = 0;
    for (const auto& [id, b] : impl_->bodies)
        if (b->inWorld && Alive(b->rb) && !b->rb->isKinematic && b->body->isActive()) ++n;
    return n;
}

void PhysicsWorld::DynamicBodies(std::vector<Rigidbody*>& out) const {
    out.clear();
    for (const auto& [id, b] : impl_->bodies)
        if (b->inWorld && Alive(b->rb) && !b->rb->isKinematic) out.push_back(b->rb);
}

bool PhysicsWorld::DynamicBodyBounds(glm::vec3& lo, glm::vec3& hi) const {
    bool any = false;
    for (const auto& [id, b] : impl_->bodies) {
        if (!b->inWorld || !Alive(b->rb) || b->rb->isKinematic) continue;
        const glm::vec3 p = ToGlm(b->body->getWorldTransform().getOrigin());
        lo = any ? glm::min(lo, p) : p;
        hi = any ? glm::max(hi, p) : p;
        any = true;
    }
    return any;
}

bool PhysicsWorld::IsTouching(const Collider& c) const {
    for (const auto& [key, pair] : impl_->pairs)
        if (!pair.trigger && (pair.a == c.colliderId() || pair.b == c.colliderId())) return true;
    return false;
}

void PhysicsWorld::AfterUpdate() {
    Impl& w = *impl_;
    double fixedDt = Time::fixedDeltaTime;
    if (fixedDt <= 0.0) return;
    float alpha = static_cast<float>(std::clamp(runtime_.SecondsSinceFixedStep() / fixedDt, 0.0, 1.0));
    w.CollectStamps();
    for (const Impl::Stamped& s : w.stamped) {
        BodyRec* b = s.body;
        if (b->rb->isKinematic) continue;
        if (b->rb->interpolation != RigidbodyInterpolation::Interpolate || b->posesKnown < 2) continue;
        if (Impl::StampOf(*b) == Impl::Stamp::Moved) continue;  // moved by a script
        Transform& t = b->rb->transform();
        glm::vec3 p = glm::mix(b->prevPos, b->curPos, alpha);
        glm::quat q = glm::slerp(b->prevRot, b->curRot, alpha);
        t.SetPositionAndRotation(p, q);
        b->interpolatedVersion = t.version();
        w.Restamp(*b);
    }
}

void PhysicsWorld::SceneUnloading() { impl_->unloading = true; }
void PhysicsWorld::SceneLoaded() { impl_->unloading = false; }

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit, float maxDistance,
                           int layerMask) {
    float len = glm::length(direction);
    if (!(len > 0.0f) || !(maxDistance > 0.0f)) return false;
    if (impl_->structureChanged) SyncTransforms();
    float dist = std::min(maxDistance, kMaxRayDistance);
    glm::vec3 dir = direction / len;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);
    Impl::ClosestRay cb(Impl::RayFilter{impl_.get(), static_cast<uint32_t>(layerMask), dir.z == 0.0f});
    impl_->world.rayTest(from, to, cb);
    if (!cb.hit) return false;
    if (hit) {
        hit->collider = cb.hit->c;
        hit->distance = cb.m_closestHitFraction * dist;
        hit->point = origin + dir * hit->distance;
        hit->normal = glm::normalize(ToGlm(cb.normal));
    }
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, int layerMask) {
    std::vector<RaycastHit> out;
    float len = glm::length(direction);
    if (!(len > 0.0f) || !(maxDistance > 0.0f)) return out;
    if (impl_->structureChanged) SyncTransforms();
    float dist = std::min(maxDistance, kMaxRayDistance);
    glm::vec3 dir = direction / len;
    Impl::AllRays cb(Impl::RayFilter{impl_.get(), static_cast<uint32_t>(layerMask), dir.z == 0.0f});
    impl_->world.rayTest(ToBt(origin), ToBt(origin + dir * dist), cb);
    std::stable_sort(cb.hits.begin(), cb.hits.end(), [](const auto& a, const auto& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.rec->id < b.rec->id;
    });
    for (auto& h : cb.hits) {
        RaycastHit r;
        r.collider = h.rec->c;
        r.distance = h.fraction * dist;
        r.point = origin + dir * r.distance;
        r.normal = glm::normalize(ToGlm(h.normal));
        out.push_back(r);
    }
    return out;
}

// ------------------------------------------------------------------ bookkeeping

void PhysicsWorld::AddCollider(Collider& c) {
    auto rec = std::make_unique<ColliderRec>();
    rec->c = &c;
    rec->id = impl_->nextColliderId++;
    c.world_ = this;
    c.id_ = rec->id;
    impl_->colliders.emplace(rec->id, std::move(rec));
    impl_->structureChanged = true;
}

void PhysicsWorld::ColliderEnabled(Collider&) { impl_->structureChanged = true; }

void PhysicsWorld::ColliderDisabled(Collider& c) {
    auto it = impl_->colliders.find(c.id_);
    if (it == impl_->colliders.end()) return;
    impl_->structureChanged = true;
    impl_->EndPairsOf(c.id_);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    auto it = impl_->colliders.find(c.id_);
    if (it == impl_->colliders.end() || it->second->c != &c) return;
    impl_->EndPairsOf(c.id_);
    it = impl_->colliders.find(c.id_);
    if (it == impl_->colliders.end()) return;
    impl_->Unplace(*it->second);
    impl_->colliders.erase(it);
    impl_->structureChanged = true;
    c.world_ = nullptr;
}

void PhysicsWorld::AddBody(Rigidbody& b) {
    auto rec = std::make_unique<BodyRec>();
    rec->rb = &b;
    rec->id = impl_->nextBodyId++;
    b.world_ = this;
    b.id_ = rec->id;
    b.velocity = glm::vec3(b.velocity);
    rec->writtenVelocity = b.velocity;
    rec->writtenAngular = b.angularVelocity;
    impl_->bodies.emplace(rec->id, std::move(rec));
    impl_->structureChanged = true;
}

void PhysicsWorld::BodyDisabled(Rigidbody&) {}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
    auto it = impl_->bodies.find(b.id_);
    if (it == impl_->bodies.end() || it->second->rb != &b) return;
    BodyRec& rec = *it->second;
    impl_->RemoveFromWorld(rec);
    // Joints on either side let go first.
    for (auto& [j, jr] : impl_->joints)
        if (jr->constraint && (jr->a == rec.body.get() || jr->b == rec.body.get())) {
            impl_->world.removeConstraint(jr->constraint.get());
            jr->constraint.reset();
        }
    // Its colliders become static (or go) at the next step.
    std::vector<ColliderRec*> parts = rec.parts;
    for (ColliderRec* p : parts) impl_->Unplace(*p);
    for (auto& [id, r] : impl_->colliders)
        if (r->body == &rec) impl_->Unplace(*r);
    impl_->RemoveFromWorld(rec);
    impl_->bodies.erase(it);
    impl_->structureChanged = true;
    b.world_ = nullptr;
}

void PhysicsWorld::AddJoint(Joint& j) {
    auto rec = std::make_unique<JointRec>();
    rec->j = &j;
    j.world_ = this;
    j.id_ = impl_->nextJointId++;
    impl_->joints.emplace(j.id_, std::move(rec));
}

void PhysicsWorld::RemoveJoint(Joint& j) {
    auto it = impl_->joints.find(j.id_);
    if (it == impl_->joints.end() || it->second->j != &j) return;
    if (it->second->constraint) impl_->world.removeConstraint(it->second->constraint.get());
    impl_->joints.erase(it);
    j.world_ = nullptr;
}

void PhysicsWorld::BodyInertiaChanged(Rigidbody& b) {
    auto it = impl_->bodies.find(b.id_);
    if (it != impl_->bodies.end() && it->second->body) impl_->ApplyMass(*it->second);
}

void PhysicsWorld::BodyTeleported(Rigidbody& b) {
    auto it = impl_->bodies.find(b.id_);
    if (it != impl_->bodies.end()) it->second->teleport = true;
}

bool PhysicsWorld::BodySleeping(const Rigidbody& b) const {
    auto it = impl_->bodies.find(b.id_);
    if (it == impl_->bodies.end() || !it->second->inWorld) return false;
    return !it->second->body->isActive();
}

bool PhysicsWorld::BodyPose(const Rigidbody& b, glm::vec3& position, glm::quat& rotation) const {
    auto it = impl_->bodies.find(b.id_);
    if (it == impl_->bodies.end() || it->second->rb != &b) return false;
    const BodyRec& rec = *it->second;
    if (rec.interpolatedVersion != b.transform().version()) return false;
    position = rec.curPos;
    rotation = rec.curRot;
    return true;
}

glm::vec3 PhysicsWorld::BodyWorldCenterOfMass(const Rigidbody& b) const {
    // The centre of mass is kept in the object's axes with its scale already applied.
    return b.position() + b.rotation() * b.centerOfMass_;
}

void PhysicsWorld::ColliderBounds(const Collider& c, glm::vec3& lo, glm::vec3& hi, bool& found) const {
    found = false;
    auto it = impl_->colliders.find(c.id_);
    if (it == impl_->colliders.end()) return;
    ColliderRec& r = *it->second;
    if (!r.placed || !r.shape) return;
    btTransform t;
    if (r.object) {
        t = r.object->getWorldTransform();
    } else if (r.body && r.body->body) {
        t = r.body->body->getWorldTransform() * r.childLocal;
    } else {
        return;
    }
    btVector3 a, b;
    r.shape->getAabb(t, a, b);
    if (r.flatShape) {
        btVector3 fa, fb;
        r.flatShape->getAabb(t, fa, fb);
        a.setMin(fa);
        b.setMax(fb);
    }
    lo = ToGlm(a);
    hi = ToGlm(b);
    found = true;
}

Rigidbody* PhysicsWorld::ColliderBody(const Collider& c) const {
    BodyRec* b = impl_->BodyOf(c);
    return b ? b->rb : nullptr;
}

}  // namespace engine
