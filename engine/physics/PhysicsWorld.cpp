/*
 * Owns the physics state and runs its parts in a fixed order: a step syncs the scene into Bullet,
 * simulates, writes the results back, sends contact notifications and then calls the step
 * listeners. Colliders, bodies and joints enter as records in maps keyed by rising ids, so loops
 * over them follow creation order. Adding a collider or body just marks the structure as changed;
 * the next sync does the work in Bullet, and ray casts ask for one early if the mark is set.
 * Between steps, AfterUpdate blends the poses of interpolated bodies.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <LinearMath/btQuickprof.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsBodies.h"
#include "engine/physics/PhysicsContacts.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/PhysicsState.h"
#include "engine/physics/PhysicsStepper.h"

namespace engine {

namespace {
// Bullet's built-in profiler samples every stage of every step by name; we do not read it.
void NoProfileEnter(const char*) {}
void NoProfileLeave() {}
// How long a body (and every body joined to it) must stay under its sleep threshold before it
// sleeps. Bullet's own 2 s kept a crashed rider's limbs, which settle by millimetres and
// twitch now and then as they come to rest, awake for seconds after they lay still; a body in
// flight is never that slow for that long.
constexpr float kStillSecondsBeforeSleep = 1.0f;
}  // namespace

// The world's parts, in the order they are built (and the reverse of the order they go).
struct PhysicsWorld::Impl {
    // Contacts, stepper and queries hold references into the state, so it has to be built before
    // them and outlive them.
    State state;
    Contacts contacts{state};
    Bodies bodies{state};
    Stepper stepper{state, contacts};
    Queries queries{state};
};

PhysicsWorld::PhysicsWorld(Runtime& runtime) : runtime_(runtime), impl_(std::make_unique<Impl>()) {
    // These hooks and the sleep time are process-wide, not settings of this world.
    // Contacts::current tells the callbacks whose contacts to work on, which is why the methods
    // that sync or step set it first.
    gContactAddedCallback = &Contacts::ContactAdded;
    gDeactivationTime = kStillSecondsBeforeSleep;
    btSetCustomEnterProfileZoneFunc(&NoProfileEnter);
    btSetCustomLeaveProfileZoneFunc(&NoProfileLeave);
    gCompoundChildShapePairCallback = &Contacts::ChildPair;
    gCompoundCompoundChildShapePairCallback = &Contacts::ChildPair;
}

// Clears the back pointers of components that are still there, so they do not keep pointing at a
// destroyed world.
PhysicsWorld::~PhysicsWorld() {
    for (auto& [id, r] : impl_->state.colliders)
        if (r->c) r->c->world_ = nullptr;
    for (auto& [id, b] : impl_->state.bodies)
        if (b->rb) b->rb->world_ = nullptr;
    for (auto& [id, rec] : impl_->state.joints) rec->j->world_ = nullptr;
    // Cleared only if it is this world's: another world may have made itself current since.
    if (Contacts::current == &impl_->contacts) Contacts::current = nullptr;
}

glm::vec3 PhysicsWorld::gravity() const { return impl_->state.gravity; }
// The vector is only stored here. Bullet's own world gravity is set to zero by State, and the
// stepper reads this value when it works out its substeps.
void PhysicsWorld::SetGravity(const glm::vec3& g) { impl_->state.gravity = g; }

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("Physics", "IgnoreLayerCollision: layers must be 0 to 31");
        return;
    }
    // Both rows change so that the matrix stays symmetric, because CollidersMayTouch reads just
    // the row of its first collider. Ignoring layers 3 and 8 clears bit 8 of row 3 and bit 3 of
    // row 8.
    uint32_t* m = impl_->state.matrix;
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
    // A set bit means the layers collide, so the answer is the inverse of the bit.
    return ((impl_->state.matrix[a] >> b) & 1u) == 0;
}

void PhysicsWorld::SyncTransforms() {
    Contacts::current = &impl_->contacts;
    impl_->bodies.Sync(0.0f, false);
}

void PhysicsWorld::FixedStep(float dt) {
    Impl& w = *impl_;
    Contacts::current = &w.contacts;
    w.bodies.Sync(dt, true);
    // The least count is held to the cap. With a least of 8 and a cap of 4 the stepper gets 4 and
    // 4, and takes 4 substeps without looking at any speeds.
    w.stepper.Step(dt, std::min(leastSubsteps_, substeps_), substeps_);
    ++stepCount_;
    w.bodies.WriteBack(dt);
    w.contacts.Notify();
    // A listener may add or remove listeners: call those there were when the step ended and
    // are still there. One that goes while a listener runs is destroyed after the calls.
    listenerIds_.clear();
    for (const Listener& l : listeners_) listenerIds_.push_back(l.id);
    ++dispatching_;
    for (int id : listenerIds_)
        for (const Listener& l : listeners_)
            if (l.id == id) {
                // The function lives on the heap, so this pointer holds even if the call adds a
                // listener and listeners_ moves its entries. The inner loop must end right after
                // the call, as its iterator and l may no longer be valid.
                std::function<void()>* call = l.call.get();
                (*call)();
                break;
            }
    if (--dispatching_ == 0) retiredListeners_.clear();
}

// Drops what Bullet carries from step to step (cached contacts, broadphase tree, solver seed,
// sleep timers), so the next step does not depend on what ran before. The records themselves stay,
// and so do the components they belong to.
void PhysicsWorld::ForgetSimulationState() {
    Impl& w = *impl_;
    Contacts::current = &w.contacts;
    for (auto& [id, rec] : w.state.joints)
        if (rec->constraint) {
            // Constraints go first, as they refer to bodies that are taken out next.
            w.state.world.removeConstraint(rec->constraint.get());
            rec->constraint.reset();
        }
    // Bullet's resetPool starts over only if no object is left in the broadphase, so the bodies
    // and the colliders' own objects all have to be out before it is called.
    for (auto& [id, b] : w.state.bodies) w.bodies.RemoveFromWorld(*b);
    for (auto& [id, r] : w.state.colliders) {
        if (r->object) w.state.world.removeCollisionObject(r->object.get());
        if (r->flatObject) w.state.world.removeCollisionObject(r->flatObject.get());
    }
    // The broadphase is empty now: its tree and its proxy numbering start over.
    w.state.broadphase.resetPool(&w.state.dispatcher);
    w.state.solver.reset();
    // Going through the map by id puts the objects back in creation order, which gives them the
    // same proxy numbering each time.
    for (auto& [id, r] : w.state.colliders) {
        if (r->object) {
            r->object->setDeactivationTime(0.0f);
            w.state.world.addCollisionObject(r->object.get(), btBroadphaseProxy::AllFilter,
                                             btBroadphaseProxy::AllFilter);
        }
        if (r->flatObject)
            w.state.world.addCollisionObject(r->flatObject.get(), btBroadphaseProxy::AllFilter,
                                             btBroadphaseProxy::AllFilter);
    }
    // The bodies go back at the next sync, in creation order, each with a new compound (whose
    // tree of parts has no history either).
    for (auto& [id, b] : w.state.bodies) {
        b->dirty = true;
        // AfterUpdate blends only with two known poses, so no blend reaches back to a pose from
        // before the reset.
        b->posesKnown = 0;
        b->stepForce = b->stepTorque = btVector3(0, 0, 0);
        // These are the values a new BodyRec starts with, so the body counts as one that has had
        // nothing applied yet.
        b->appliedConstraints = static_cast<RigidbodyConstraints>(~0u);
        b->appliedGravity = glm::vec3(NAN);
        b->appliedSleepThreshold = -1.0f;
        if (!b->body) continue;
        // Being asleep is kept, unlike the timers: it is turned into a request on the component,
        // since the body is out of the world until the next sync.
        if (b->rb && !b->rb->isKinematic && b->body->getActivationState() == ISLAND_SLEEPING)
            b->rb->sleepRequested_ = true;
        b->body->clearForces();
        b->body->setDeactivationTime(0.0f);
        b->body->setHitFraction(1.0f);
        // The stepper takes the gap between the interpolation transform and the world transform as
        // a kinematic body's way for the step. Making them equal leaves no old motion to play out.
        b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
        b->body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
        b->body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::SetSubsteps(int n) { substeps_ = std::clamp(n, 1, 16); }
// This may end up above substeps_; FixedStep takes the smaller of the two, so the setters can be
// called in either order.
void PhysicsWorld::SetLeastSubsteps(int n) { leastSubsteps_ = std::clamp(n, 1, 16); }
int PhysicsWorld::lastSubsteps() const { return impl_->stepper.lastSubsteps; }

int PhysicsWorld::AddStepListener(std::function<void()> listener) {
    // Ids count up and are not handed out again, so removing with an old id finds nothing and does
    // no harm to a newer listener.
    const int id = nextListenerId_++;
    listeners_.push_back({id, std::make_unique<std::function<void()>>(std::move(listener))});
    return id;
}

void PhysicsWorld::RemoveStepListener(int id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
        if (it->id == id) {
            // A listener may remove itself while it runs. Destroying its function then would free
            // the captures it is still using, so the function is moved aside until FixedStep has
            // finished its calls.
            if (dispatching_ > 0) retiredListeners_.push_back(std::move(it->call));
            listeners_.erase(it);
            return;
        }
}

int PhysicsWorld::AwakeBodyCount() const {
    int n = 0;
    for (const auto& [id, b] : impl_->state.bodies)
        if (b->inWorld && Alive(b->rb) && !b->rb->isKinematic && b->body->isActive()) ++n;
    return n;
}

void PhysicsWorld::DynamicBodies(std::vector<Rigidbody*>& out) const {
    out.clear();
    for (const auto& [id, b] : impl_->state.bodies)
        if (b->inWorld && Alive(b->rb) && !b->rb->isKinematic) out.push_back(b->rb);
}

// Bounds the origins of Bullet's body frames, which are centres of mass, and not the shapes around
// them. A single body gives lo equal to hi; with none the result is false and both stay as they
// were.
bool PhysicsWorld::DynamicBodyBounds(glm::vec3& lo, glm::vec3& hi) const {
    bool any = false;
    for (const auto& [id, b] : impl_->state.bodies) {
        if (!b->inWorld || !Alive(b->rb) || b->rb->isKinematic) continue;
        const glm::vec3 p = ToGlm(b->body->getWorldTransform().getOrigin());
        lo = any ? glm::min(lo, p) : p;
        hi = any ? glm::max(hi, p) : p;
        any = true;
    }
    return any;
}

// Answers from the kept list of pairs without asking Bullet again. Pairs with a trigger do not
// count, and the collider may be on either side, since a pair puts the lower id first.
bool PhysicsWorld::IsTouching(const Collider& c) const {
    for (const auto& [key, pair] : impl_->contacts.pairs)
        if (!pair.trigger && (pair.a == c.colliderId() || pair.b == c.colliderId())) return true;
    return false;
}

void PhysicsWorld::AfterUpdate() {
    Impl& w = *impl_;
    double fixedDt = Time::fixedDeltaTime;
    if (fixedDt <= 0.0) return;
    // The share of a fixed step gone by since the last one. With steps of 0.02 s and 0.005 s
    // elapsed it is 0.25, so the object is drawn a quarter of the way from the previous pose to
    // the current one, up to one step behind the simulation.
    float alpha = static_cast<float>(std::clamp(runtime_.SecondsSinceFixedStep() / fixedDt, 0.0, 1.0));
    w.bodies.CollectStamps();
    for (const Bodies::Stamped& s : w.bodies.stamped) {
        BodyRec* b = s.body;
        if (b->rb->isKinematic) continue;
        if (b->rb->interpolation != RigidbodyInterpolation::Interpolate || b->posesKnown < 2) continue;
        if (Bodies::StampOf(*b) == Bodies::Stamp::Moved) continue;  // moved by a script
        Transform& t = b->rb->transform();
        glm::vec3 p = glm::mix(b->prevPos, b->curPos, alpha);
        glm::quat q = glm::slerp(b->prevRot, b->curRot, alpha);
        t.SetPositionAndRotation(p, q);
        // Remembers the version our own write produced, so that BodyPose can tell a blended pose
        // from one set later.
        b->interpolatedVersion = t.version();
        w.bodies.Restamp(*b);
    }
}

void PhysicsWorld::SceneUnloading() { impl_->contacts.unloading = true; }
void PhysicsWorld::SceneLoaded() { impl_->contacts.unloading = false; }

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit, float maxDistance,
                           int layerMask) {
    // Only a change of structure forces a sync. A collider that has merely moved since the last
    // one is tested where Bullet still has it.
    if (impl_->state.structureChanged) SyncTransforms();
    return impl_->queries.Raycast(origin, direction, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                 int layerMask) {
    std::vector<RaycastHit> out;
    if (impl_->state.structureChanged) SyncTransforms();
    impl_->queries.RaycastAll(origin, direction, maxDistance, layerMask, out);
    return out;
}

void PhysicsWorld::AddCollider(Collider& c) {
    auto rec = std::make_unique<ColliderRec>();
    rec->c = &c;
    // The id doubles as the creation order that RaycastAll uses to settle equal distances.
    rec->id = impl_->state.nextColliderId++;
    c.world_ = this;
    c.id_ = rec->id;
    impl_->state.colliders.emplace(rec->id, std::move(rec));
    impl_->state.structureChanged = true;
}

void PhysicsWorld::ColliderEnabled(Collider&) { impl_->state.structureChanged = true; }

void PhysicsWorld::ColliderDisabled(Collider& c) {
    auto it = impl_->state.colliders.find(c.id_);
    if (it == impl_->state.colliders.end()) return;
    impl_->state.structureChanged = true;
    // The exits go out now, while the record can still be found by its id; the record itself stays
    // for when the collider is enabled again.
    impl_->contacts.EndPairsOf(c.id_);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    auto it = impl_->state.colliders.find(c.id_);
    if (it == impl_->state.colliders.end() || it->second->c != &c) return;
    impl_->contacts.EndPairsOf(c.id_);
    // The exits sent above run game callbacks, which may remove colliders, even this one. The old
    // iterator may be dead by now, so the record is looked up again.
    it = impl_->state.colliders.find(c.id_);
    if (it == impl_->state.colliders.end()) return;
    // The collider has to leave Bullet before the erase, because the record owns the shape and
    // object Bullet points to.
    impl_->bodies.Unplace(*it->second);
    impl_->state.colliders.erase(it);
    impl_->state.structureChanged = true;
    c.world_ = nullptr;
}

void PhysicsWorld::AddBody(Rigidbody& b) {
    auto rec = std::make_unique<BodyRec>();
    rec->rb = &b;
    rec->id = impl_->state.nextBodyId++;
    b.world_ = this;
    b.id_ = rec->id;
    b.velocity = glm::vec3(b.velocity);
    rec->writtenVelocity = b.velocity;
    rec->writtenAngular = b.angularVelocity;
    impl_->state.bodies.emplace(rec->id, std::move(rec));
    impl_->state.structureChanged = true;
}

void PhysicsWorld::BodyDisabled(Rigidbody&) {}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
    auto it = impl_->state.bodies.find(b.id_);
    if (it == impl_->state.bodies.end() || it->second->rb != &b) return;
    BodyRec& rec = *it->second;
    impl_->bodies.RemoveFromWorld(rec);
    // Joints on either side let go first.
    for (auto& [j, jr] : impl_->state.joints)
        if (jr->constraint && (jr->a == rec.body.get() || jr->b == rec.body.get())) {
            // A constraint refers to both its bodies and must not outlive either. The joint's
            // record stays, without a constraint, because the joint component still exists.
            impl_->state.world.removeConstraint(jr->constraint.get());
            jr->constraint.reset();
        }
    // Its colliders become static (or go) at the next step.
    std::vector<ColliderRec*> parts = rec.parts;
    // Loops over a copy, as Unplace may change rec.parts on the way.
    for (ColliderRec* p : parts) impl_->bodies.Unplace(*p);
    // Catches colliders that name this body without being among its parts, such as its triggers.
    // Their body pointers would otherwise dangle after the erase below.
    for (auto& [id, r] : impl_->state.colliders)
        if (r->body == &rec) impl_->bodies.Unplace(*r);
    impl_->bodies.RemoveFromWorld(rec);
    impl_->state.bodies.erase(it);
    impl_->state.structureChanged = true;
    b.world_ = nullptr;
}

void PhysicsWorld::AddJoint(Joint& j) {
    auto rec = std::make_unique<JointRec>();
    rec->j = &j;
    j.world_ = this;
    j.id_ = impl_->state.nextJointId++;
    // Only the record is made here; its constraint stays null for now, so code that walks the
    // joints has to check for that.
    impl_->state.joints.emplace(j.id_, std::move(rec));
}

void PhysicsWorld::RemoveJoint(Joint& j) {
    auto it = impl_->state.joints.find(j.id_);
    if (it == impl_->state.joints.end() || it->second->j != &j) return;
    // The record owns the constraint, so Bullet has to let go of it before the erase destroys it.
    if (it->second->constraint) impl_->state.world.removeConstraint(it->second->constraint.get());
    impl_->state.joints.erase(it);
    j.world_ = nullptr;
}

void PhysicsWorld::BodyInertiaChanged(Rigidbody& b) {
    auto it = impl_->state.bodies.find(b.id_);
    // Applied at once if the body already has its Bullet counterpart; before that there is nothing
    // to update.
    if (it != impl_->state.bodies.end() && it->second->body) impl_->bodies.ApplyMass(*it->second);
}

void PhysicsWorld::BodyTeleported(Rigidbody& b) {
    auto it = impl_->state.bodies.find(b.id_);
    if (it != impl_->state.bodies.end()) it->second->teleport = true;
}

bool PhysicsWorld::BodySleeping(const Rigidbody& b) const {
    auto it = impl_->state.bodies.find(b.id_);
    // A body that is not in the world counts as awake.
    if (it == impl_->state.bodies.end() || !it->second->inWorld) return false;
    return !it->second->body->isActive();
}

bool PhysicsWorld::BodyPose(const Rigidbody& b, glm::vec3& position, glm::quat& rotation) const {
    auto it = impl_->state.bodies.find(b.id_);
    if (it == impl_->state.bodies.end() || it->second->rb != &b) return false;
    const BodyRec& rec = *it->second;
    // Gives the pose of the last step in place of the blended one, but only while the transform
    // still holds what AfterUpdate wrote. After a later change, or for a body never blended, the
    // versions differ and the caller gets false.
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
    auto it = impl_->state.colliders.find(c.id_);
    if (it == impl_->state.colliders.end()) return;
    ColliderRec& r = *it->second;
    if (!r.placed || !r.shape) return;
    btTransform t;
    if (r.object) {
        t = r.object->getWorldTransform();
    } else if (r.body && r.body->body) {
        // A part of a body has no object of its own, so its pose follows from the body's. With an
        // unrotated body at (0, 2, 0) and a part at (1, 0, 0) in its frame, the part is at (1, 2,
        // 0).
        t = r.body->body->getWorldTransform() * r.childLocal;
    } else {
        return;
    }
    btVector3 a, b;
    r.shape->getAabb(t, a, b);
    // The flat-in-z triangles sit in a shape of their own, so the box must be widened to take them
    // in.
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
    BodyRec* b = impl_->bodies.BodyOf(c);
    return b ? b->rb : nullptr;
}

}  // namespace engine
