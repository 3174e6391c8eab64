/*
 * Keeps Bullet's objects in line with the scene's colliders, rigidbodies and joints, and carries
 * simulated poses and velocities back. Sync runs before a step or query: it places colliders,
 * rebuilds and positions bodies, hands over velocities and forces, then refreshes layer masks,
 * sleep requests and joints, each stage relying on the ones before. WriteBack follows the step and
 * records the transform versions and velocities it wrote, so the next Sync can tell outside
 * changes from its own. A collider either becomes a child of its body's compound or, when static
 * or a trigger, gets a collision object of its own.
 */
#include "engine/physics/PhysicsBodies.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

PhysicsWorld::Bodies::Bodies(State& s)
    : world(s.world),
      dispatcher(s.dispatcher),
      gravity(s.gravity),
      matrix(s.matrix),
      colliders(s.colliders),
      bodies(s.bodies),
      joints(s.joints),
      structureChanged(s.structureChanged) {}

// Constraints go first because they refer to the rigid bodies. Colliders come before bodies
// because Unplace edits the part list of the body record.
PhysicsWorld::Bodies::~Bodies() {
    for (auto& [j, rec] : joints)
        if (rec->constraint) world.removeConstraint(rec->constraint.get());
    joints.clear();
    for (auto& [id, c] : colliders) Unplace(*c);
    for (auto& [id, b] : bodies)
        if (b->inWorld) world.removeRigidBody(b->body.get());
}

// Bodies resting on something that goes away (or stops colliding) must not stay asleep.
void PhysicsWorld::Bodies::WakeTouching(const btCollisionObject* o) {
    // Must run while the object is still in the world, since removing it drops its manifolds. A
    // manifold without contact points counts as well, so a body that is merely near may wake too.
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* other = m->getBody0() == o   ? m->getBody1()
                                         : m->getBody1() == o ? m->getBody0()
                                                              : nullptr;
        if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate(true);
    }
}

void PhysicsWorld::Bodies::WakeAllBodies() {
    for (auto& [id, b] : bodies)
        if (b->inWorld && b->rb && !b->rb->isKinematic) b->body->activate(true);
}

// Undoes either kind of placement. An own object leaves the world before it and its shape are
// destroyed; a part is taken off its body's list and the body marked dirty, so that the next Sync
// rebuilds the compound. A collider placed without a shape has neither and just has its fields
// reset.
void PhysicsWorld::Bodies::Unplace(ColliderRec& r) {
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

// Null means the collider counts as static: there is no Rigidbody found from it, or the one found
// is not registered with the world or no longer alive.
BodyRec* PhysicsWorld::Bodies::BodyOf(const Collider& c) const {
    Rigidbody* rb = c.GetComponentInParent<Rigidbody>();
    if (!rb || !rb->world_ || !Alive(rb)) return nullptr;
    auto it = bodies.find(rb->id_);
    return it == bodies.end() ? nullptr : it->second.get();
}

// Rebuilds nothing while the body, trigger flag, shape key and scale all match the last placement.
// Any difference goes through a full Unplace and a fresh placement, so no half-updated state is
// carried over.
void PhysicsWorld::Bodies::UpdateCollider(ColliderRec& r) {
    Collider* c = r.c;
    bool want = c && Alive(c) && c->enabled();
    if (!want) {
        Unplace(r);
        return;
    }
    BodyRec* body = BodyOf(*c);
    // One scratch buffer serves all colliders, so comparing keys each Sync need not allocate each
    // time.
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
    // Statics and triggers get their own object. Only these may be split in two, because the flat
    // half needs a second collision object and a compound part has none.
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
        // Inserting by id keeps the parts in one order however they arrive: 3 added to 2 and 5
        // gives 2, 3, 5. Child i of the compound is parts[i], which ApplyMass and UpdateChildPoses
        // depend on.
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
    // Bullet still reports contacts for such an object but does not push anything apart.
    // ConvexMeshAlgorithm reads the same flag to decide that a shape merely senses.
    if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    r.object->setCollisionFlags(flags);
    // A static collider (the ground) never moves by itself. Bullet tests no pair of two
    // sleeping objects, so a static one kept asleep lets the bodies asleep on it skip their
    // contacts with it until something wakes them; awake, it had them tested every step.
    r.object->setActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    if (r.flatShape) {
        // The flat half shares the flags, pose and user record of the main object; its tag differs
        // only in flatZ.
        r.flatShape->setUserPointer(&r);
        r.flatTag = r.tag;
        r.flatTag.flatZ = true;
        r.flatObject = std::make_unique<btCollisionObject>();
        r.flatObject->setCollisionShape(r.flatShape.get());
        r.flatObject->setUserPointer(&r.flatTag);
        r.flatObject->setCollisionFlags(flags);
        r.flatObject->setActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    }
    // The pose has to be set before the object is added, because Bullet computes the broadphase
    // box from it on adding.
    PlaceOwnObject(r);
    // Bullet's own group filter lets every pair through; the layers travel in the tags, which Sync
    // fills in.
    world.addCollisionObject(r.object.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    if (r.flatObject)
        world.addCollisionObject(r.flatObject.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::Bodies::PlaceOwnObject(ColliderRec& r) {
    Transform& t = r.c->transform();
    // The shape was already built at the collider's scale, so the pose holds just position and
    // rotation. The interpolation transform is set to the same pose, so the jump is not read as
    // motion.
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
btTransform PhysicsWorld::Bodies::RelativeShapePose(const Collider& c, const Transform& bodyT) {
    glm::vec3 pos(0.0f);
    glm::quat rot(1.0f, 0.0f, 0.0f, 0.0f);
    const Transform* t = &c.transform();
    // The centre is scaled up front and added after the walk, turned by the accumulated rotation.
    glm::vec3 center = c.shapeCenter() * t->lossyScale();
    // Climbs from the collider to the body, applying each level's scale, rotation and position in
    // turn. A collider at (1, 0, 0) under an unrotated object at (0, 2, 0) with scale 2 ends at
    // (2, 2, 0). A collider on the body itself skips the loop and keeps only its centre.
    while (t && t != &bodyT) {
        pos = t->localPosition() + t->localRotation() * (t->localScale() * pos);
        rot = t->localRotation() * rot;
        t = t->parent();
    }
    pos = bodyT.lossyScale() * pos;
    return Pose(pos + rot * center, rot);
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::Bodies::ComputeAutoMass(BodyRec& b) {
    // A body without parts keeps these values: mass centred on the object's origin and an inertia
    // of 1 per kilogram on each axis.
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
        // The floor keeps a flat or empty box from having zero mass, which would make the division
        // by the total fail when it is the only part.
        float v = std::max(e.x() * e.y() * e.z(), 1e-9f);
        masses.push_back(v);
        total += v;
        tmp.addChildShape(RelativeShapePose(*p->c, b.rb->transform()), p->shape.get());
    }
    // Scaled to a total of 1 kg, so the inertia comes out per kilogram and ApplyMass can multiply
    // it by the real mass. Boxes of volume 3 and 1 weigh 0.75 and 0.25, which puts the centre of
    // mass a quarter of the way from the first to the second.
    for (auto& m : masses) m /= total;
    btTransform principal;
    btVector3 inertia;
    tmp.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
    b.autoCom = ToGlm(principal.getOrigin());
    b.autoPrincipal = ToGlm(principal.getRotation());
    b.autoInertiaUnit = glm::max(ToGlm(inertia), glm::vec3(1e-6f));
}

// Leaves the body outside the world; Sync adds it again right afterwards. The child poses use the
// current offset, and if the new automatic mass moves that frame, ApplyMass places the children
// again.
void PhysicsWorld::Bodies::RebuildShape(BodyRec& b) {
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
    // A Rigidbody without colliders still needs a shape for its btRigidBody, so this one takes the
    // compound's place.
    if (!b.empty) b.empty = std::make_unique<ParkedShape>();
    btCollisionShape* shape = b.compound ? static_cast<btCollisionShape*>(b.compound.get()) : b.empty.get();
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, btVector3(1, 1, 1));
        // Bullet's damping stays off because WriteBack applies drag itself.
        info.m_linearDamping = 0.0f;
        info.m_angularDamping = 0.0f;
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b.tag);
        // Without BT_DISABLE_WORLD_GRAVITY, adding the body to the world would overwrite the
        // gravity that Sync sets for it.
        b.body->setFlags((b.body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY) | BT_DISABLE_WORLD_GRAVITY);
        b.tag = ObjectTag{};
        b.tag.body = &b;
        b.tag.isBodyObject = true;
        b.body->setWorldTransform(Pose(b.rb->transform().position(), b.rb->transform().rotation()) * b.offset());
        b.teleport = true;
    } else {
        b.body->setCollisionShape(shape);
    }
    // No real mass is negative, so the comparison in ApplyMass is sure to fail and set the mass
    // again.
    b.appliedMass = -1.0f;  // mass properties are applied again
}

void PhysicsWorld::Bodies::AddToWorld(BodyRec& b) {
    if (b.inWorld) return;
    bool kin = b.rb->isKinematic;
    int flags = b.body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    flags = kin ? (flags | btCollisionObject::CF_KINEMATIC_OBJECT) : (flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    b.body->setCollisionFlags(flags);
    b.appliedKinematic = kin;
    b.appliedMass = -1.0f;
    // Flags and mass must be in place before addRigidBody, which sorts bodies into static and
    // moving ones as they enter.
    ApplyMass(b);
    world.addRigidBody(b.body.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    // Comes after the add, because Bullet puts a zero-mass body to sleep on entry. The forced call
    // is needed as well: setActivationState would not take a body out of DISABLE_DEACTIVATION when
    // it turns from kinematic to dynamic.
    b.body->forceActivationState(kin ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    b.body->activate(true);
    b.inWorld = true;
    b.teleport = true;
}

void PhysicsWorld::Bodies::RemoveFromWorld(BodyRec& b) {
    if (!b.inWorld) return;
    world.removeRigidBody(b.body.get());
    b.inWorld = false;
}

// Runs on each Sync but touches Bullet only where a value differs from the one last applied.
// Automatic results are copied into the Rigidbody, so scripts read the values in use.
void PhysicsWorld::Bodies::ApplyMass(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    // The Bullet frame: explicit values stay, automatic ones follow the parts.
    glm::vec3 com = rb.explicitCenterOfMass_ ? rb.centerOfMass_ : b.autoCom;
    glm::quat principal = rb.explicitInertia_ ? rb.inertiaTensorRotation_ : b.autoPrincipal;
    float mass = std::max(rb.mass, 1e-7f);
    // The automatic inertia is per kilogram: a unit value of 0.4 at a mass of 10 gives 4. An
    // explicit tensor is taken as it is and does not follow the mass.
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
        // Joint frames are expressed in the Bullet frame that has just moved, and SyncJoints
        // rebuilds a constraint when this number differs from the one it noted.
        ++b.frameGeneration;
        b.body->setWorldTransform(objectPose * b.offset());
        b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
        if (b.compound)
            for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
                ColliderRec* p = b.parts[static_cast<size_t>(i)];
                p->childLocal = b.offset().inverse() * RelativeShapePose(*p->c, rb.transform());
                // Passing false puts off the bounding box, which is then recalculated once after
                // the last child.
                b.compound->updateChildTransform(i, p->childLocal, false);
            }
        if (b.compound) b.compound->recalculateLocalAabb();
    }
    bool kin = rb.isKinematic;
    // Zero mass is Bullet's sign for a body that forces cannot move. The real mass and inertia
    // still go to ApplySleepThreshold below.
    float m = kin ? 0.0f : mass;
    glm::vec3 in = kin ? glm::vec3(0.0f) : glm::max(inertia, glm::vec3(1e-9f));
    if (m != b.appliedMass || !SameBits(in, b.appliedInertia)) {
        b.body->setMassProps(m, ToBt(in));
        b.body->updateInertiaTensor();
        b.appliedMass = m;
        b.appliedInertia = in;
        // Bullet stores gravity as a force worked out from the mass, so a new mass needs
        // setGravity again. NAN matches no real gravity, which makes Sync do that; the negative
        // sleep threshold forces its update in the same way.
        b.appliedGravity = glm::vec3(NAN);
        b.appliedSleepThreshold = -1.0f;
    }
    ApplySleepThreshold(b, mass, inertia);
}

// Bullet puts a body to sleep when its speed and its turning rate both stay under their
// thresholds; both come from the one energy per kilogram, the turning rate's about the
// axis that is hardest to turn (so no way of turning carries more than that energy).
void PhysicsWorld::Bodies::ApplySleepThreshold(BodyRec& b, float mass, const glm::vec3& inertia) {
    // From energy e per kilogram the speed limit is sqrt(2e) and the turning limit sqrt(2e * mass
    // / inertia). With e = 0.005, mass 2 and a largest inertia of 0.5 that gives 0.1 m/s and 0.2
    // rad/s.
    const float energy = std::max(b.rb->sleepThreshold, 0.0f);
    if (energy == b.appliedSleepThreshold) return;
    const float hardest = std::max({inertia.x, inertia.y, inertia.z, 1e-9f});
    b.body->setSleepingThresholds(std::sqrt(2.0f * energy), std::sqrt(2.0f * energy * mass / hardest));
    b.appliedSleepThreshold = energy;
}

// A factor of 0 removes motion along that axis and 1 leaves it alone, so FreezePositionY alone
// gives (1, 0, 1).
btVector3 PhysicsWorld::Bodies::LinearFactor(RigidbodyConstraints c) {
    return btVector3(HasConstraint(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                     HasConstraint(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                     HasConstraint(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1);
}

btVector3 PhysicsWorld::Bodies::AngularFactor(RigidbodyConstraints c) {
    return btVector3(HasConstraint(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                     HasConstraint(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                     HasConstraint(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1);
}

// Follows child colliders that are moved within their body without rebuilding the compound.
// Comparing bits means an unmoved child costs no Bullet update, and the box is recalculated at
// most once.
void PhysicsWorld::Bodies::UpdateChildPoses(BodyRec& b) {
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
void PhysicsWorld::Bodies::Sync(float dt, bool applyForces) {
    structureChanged = false;
    // Bodies that went away.
    for (auto& [id, b] : bodies) {
        bool want = Alive(b->rb);
        if (!want && b->inWorld) RemoveFromWorld(*b);
    }
    // Colliders: placement, shape, body, trigger flag.
    for (auto& [id, r] : colliders) UpdateCollider(*r);
    // Has to precede the body loop: a transform still at its blended pose would not match
    // writtenVersion and would be taken for a teleport to that pose.
    RestoreInterpolatedPoses();
    // Bodies: shape, world membership, settings, pose, forces.
    for (auto& [id, bp] : bodies) {
        BodyRec& b = *bp;
        if (!Alive(b.rb)) continue;
        Rigidbody& rb = *b.rb;
        if (b.dirty || !b.body) RebuildShape(b);
        if (!b.inWorld) AddToWorld(b);
        // Bullet sorts a body by its kind when it is added, so switching between kinematic and
        // dynamic takes it out and puts it back.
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
        // A requested rotation replaces the transform's own, while the position still comes from
        // the transform.
        if (pend.moveRotation) rot = glm::normalize(pend.targetRotation);
        const bool move = pend.moveRotation;
        if (rb.isKinematic) {
            // A kinematic body keeps its old interpolation transform, and Bullet derives its
            // velocity from the difference, so it can push and carry others. On a teleport both
            // are set alike, and the jump yields no velocity.
            b.body->setWorldTransform(Pose(pos, rot) * b.offset());
            if (b.teleport) b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
        } else if (moved || move) {
            b.body->setWorldTransform(Pose(pos, rot) * b.offset());
            b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
            b.body->activate(true);
            // Makes WriteBack start the pose history afresh, so that blending does not sweep the
            // body across the jump.
            b.posesKnown = 0;
        }
        // Bullet refreshes the boxes during a step, but a query may follow this Sync without one.
        if ((moved || move) && b.compound) world.updateSingleAabb(b.body.get());
        b.teleport = false;
        pend.moveRotation = false;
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
        // A Sync for a query ends here for each body, so velocities set by scripts and pending
        // forces wait for the next step.
        if (!applyForces) continue;
        b.stepForce = b.stepTorque = btVector3(0, 0, 0);
        if (rb.isKinematic) {
            pend = Rigidbody::Pending{};
            continue;
        }
        btVector3 lf = b.body->getLinearFactor(), af = b.body->getAngularFactor();
        // A velocity that differs from the one WriteBack stored was set by a script, and a
        // sleeping body would ignore it unless woken.
        if (!SameBits(rb.velocity, b.writtenVelocity) || !SameBits(rb.angularVelocity, b.writtenAngular) || pend.any)
            b.body->activate(true);
        btVector3 v = ToBt(rb.velocity) * lf;
        btVector3 w = ToBt(rb.angularVelocity) * af;
        if (pend.any) {
            // Accelerations are turned into velocity here: 10 m/s² over a step of 0.02 s adds 0.2
            // m/s. The factors cancel whatever acts along a frozen axis.
            v += (ToBt(pend.velocityChange) + ToBt(pend.acceleration) * dt) * lf;
            w += (ToBt(pend.angularVelocityChange) + ToBt(pend.angularAcceleration) * dt) * af;
        }
        // Velocities are set before the impulses because an impulse adds to the current velocity,
        // which a later set would wipe out. Forces accumulate instead and act during the step.
        b.body->setLinearVelocity(v);
        b.body->setAngularVelocity(w);
        if (pend.any) {
            b.body->applyCentralImpulse(ToBt(pend.impulse));
            b.body->applyTorqueImpulse(ToBt(pend.angularImpulse));
            b.body->applyCentralForce(ToBt(pend.force));
            b.body->applyTorque(ToBt(pend.torque));
        }
        // Recorded after the kicks and before the solver runs; the forces not yet integrated are
        // kept beside it in stepForce and stepTorque.
        b.stepVelocity = ToGlm(b.body->getLinearVelocity());
        b.stepForce = b.body->getTotalForce();
        b.stepTorque = b.body->getTotalTorque();
        // Cleared once handed over, so a kick acts in a single step.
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
            // The layer is a bit position, so layer 3 becomes 8, and it has to lie between 0 and
            // 31 to fit the mask and index the matrix.
            uint32_t bits = 1u << r->layer(), mask = matrix[r->layer()];
            masksChanged = masksChanged || bits != r->tag.layerBits || mask != r->tag.collideMask;
            r->tag.layerBits = r->flatTag.layerBits = bits;
            r->tag.collideMask = r->flatTag.collideMask = mask;
        }
    for (auto& [id, b] : bodies) {
        uint32_t bits = 0, mask = 0;
        // A body answers for all its parts at once: parts on layers 0 and 3 give the bits 9, and
        // the masks are joined likewise. A body without parts gets zero for both.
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
        // Zeroing the component and the written copies together keeps the next Sync from seeing a
        // changed velocity and waking the body again.
        rb->velocity = rb->angularVelocity = glm::vec3(0.0f);
        b->writtenVelocity = b->writtenAngular = glm::vec3(0.0f);
        b->stepVelocity = glm::vec3(0.0f);
        b->stepForce = b->stepTorque = btVector3(0, 0, 0);
        b->body->clearForces();
        if (!rb->isKinematic) b->body->setActivationState(ISLAND_SLEEPING);
        rb->sleepRequested_ = false;
    }
    // Joints come after the bodies, since they need them in the world with their final Bullet
    // frames.
    SyncJoints();
    bool pendingRebuild = false;
    // A dirty compound may still point at discarded shapes. Bodies no longer alive are skipped by
    // the rebuild above and can stay dirty, so the shapes are freed only once no such compound is
    // left.
    for (auto& [id, b] : bodies) pendingRebuild = pendingRebuild || (b->dirty && b->compound);
    if (!pendingRebuild) graveyard.clear();
}

// Keeps a constraint as long as its two Bullet bodies, their frame generations and the collision
// setting stay the same. Otherwise it is removed, and made anew in the same pass if both sides are
// available.
void PhysicsWorld::Bodies::SyncJoints() {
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
        // With no connectedBody the other side is Bullet's shared fixed body. A connectedBody that
        // is set but not in the world leaves ok false, so the joint waits instead of being tied to
        // the world.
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
        // Takes out of y what lies along x, leaving a right angle. If axis and secondary axis are
        // both (0, 1, 0) nothing remains, and the fallback picks (0, 0, 1), which gives z = (1, 0,
        // 0).
        y = y - x * glm::dot(x, y);
        if (glm::length(y) < 1e-6f)
            y = std::fabs(x.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1), y = y - x * glm::dot(x, y);
        y = glm::normalize(y);
        glm::vec3 z = glm::cross(x, y);
        // btMatrix3x3 takes its values row by row, so x, y and z end up as the columns.
        btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
        btTransform local(basis, ToBt(joint.anchor * t.lossyScale()));
        btTransform objectA = Pose(t.position(), t.rotation());
        btTransform worldFrame = objectA * local;
        btTransform frameA = a->offset().inverse() * local;
        // The connected side is taken from where the joint frame lies in the world now, so the
        // present relative pose becomes the rest pose.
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

// Tells who moved the transform last by its version: the write-back, the interpolation or someone
// else.
PhysicsWorld::Bodies::Stamp PhysicsWorld::Bodies::StampOf(const BodyRec& b) {
    const uint64_t v = b.rb->transform().version();
    if (v == b.writtenVersion) return Stamp::Written;
    if (v == b.interpolatedVersion) return Stamp::Interpolated;
    return Stamp::Moved;
}

// Bodies in the world, parents first, each with its stamp as it stands now.
void PhysicsWorld::Bodies::CollectStamps() {
    // All stamps are taken before any transform is moved, because moving a parent changes the
    // versions below it and would make its children look moved.
    stamped.clear();
    for (auto& [id, b] : bodies)
        if (b->inWorld && Alive(b->rb)) stamped.push_back({b.get(), StampOf(*b), Depth(b->rb->transform())});
    // Parents first, then in creation order (a sort that needs no buffer of its own).
    std::sort(stamped.begin(), stamped.end(), [](const Stamped& x, const Stamped& y) {
        // The id settles equal depths, so the order does not depend on how std::sort treats ties.
        return x.depth != y.depth ? x.depth < y.depth : x.body->id < y.body->id;
    });
}

// Moving a body's transform moves the bodies below it in the hierarchy too. That is the
// world's own doing, not a teleport: their stamps follow.
void PhysicsWorld::Bodies::Restamp(const BodyRec& moved) {
    const Transform& parent = moved.rb->transform();
    for (const Stamped& s : stamped) {
        // Uses the stamp collected earlier, since the current version already reflects the
        // parent's move. A body stamped Moved is left alone, so its real teleport still reaches
        // Sync.
        if (s.body == &moved || s.stamp == Stamp::Moved) continue;
        Transform& t = s.body->rb->transform();
        if (!t.IsChildOf(parent)) continue;
        if (s.stamp == Stamp::Written)
            s.body->writtenVersion = t.version();
        else
            s.body->interpolatedVersion = t.version();
    }
}

// A body drawn at a blended pose goes back to its own pose before the step (parents first,
// so a child's pose is rebuilt under its parent's own pose).
void PhysicsWorld::Bodies::RestoreInterpolatedPoses() {
    CollectStamps();
    for (const Stamped& s : stamped) {
        BodyRec& b = *s.body;
        // Asked afresh, because restoring a parent may have restamped this body in the meantime.
        if (StampOf(b) != Stamp::Interpolated) continue;
        Transform& t = b.rb->transform();
        t.SetPositionAndRotation(b.curPos, b.curRot);
        // Read after the pose is set, so the restore itself does not look like an outside move to
        // Sync.
        b.writtenVersion = t.version();
        Restamp(b);
    }
}

void PhysicsWorld::Bodies::WriteBack(float dt) {
    order.clear();
    for (auto& [id, b] : bodies)
        if (b->inWorld && Alive(b->rb)) order.push_back({Depth(b->rb->transform()), b.get()});
    // Parents first, so writing a parent does not displace a child body already written;
    // then in creation order.
    std::sort(order.begin(), order.end(), [](const auto& x, const auto& y) {
        return x.first != y.first ? x.first < y.first : x.second->id < y.second->id;
    });
    for (auto [depth, b] : order) {
        Rigidbody& rb = *b->rb;
        Transform& t = rb.transform();
        // Taking off the offset turns the pose of the Bullet frame, which sits at the centre of
        // mass, back into the object's pose.
        btTransform pose = b->body->getWorldTransform() * b->offset().inverse();
        glm::vec3 p = ToGlm(pose.getOrigin());
        glm::quat q = ToGlm(pose.getRotation());
        // A body at rest is not written, so its transform version does not change. The version is
        // noted either way, as writing a parent may have raised it.
        if (!SameBits(p, t.position()) || !SameBits(q, t.rotation())) t.SetPositionAndRotation(p, q);
        b->writtenVersion = t.version();
        // Without a history, previous and current pose start out equal; from then on the last
        // current pose becomes the previous one.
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
            // Dividing by 1 + drag * dt slows the body without ever reversing it, however large
            // the drag. With drag 1 and dt 0.02, 10 m/s becomes about 9.8.
            v *= 1.0f / (1.0f + std::max(rb.drag, 0.0f) * dt);
            w *= 1.0f / (1.0f + std::max(rb.angularDrag, 0.0f) * dt);
            float maxW = std::max(rb.maxAngularVelocity, 0.0f);
            // Shortens the spin but keeps its axis: a limit of 7 scales a rate of 10 by 0.7. The
            // strict comparison also means the length is not zero when it is divided by.
            if (w.length2() > maxW * maxW) w *= maxW / w.length();
            b->body->setLinearVelocity(v);
            b->body->setAngularVelocity(w);
        }
        // The copies let the next Sync recognise a velocity that a script has changed since.
        rb.velocity = b->writtenVelocity = ToGlm(v);
        rb.angularVelocity = b->writtenAngular = ToGlm(w);
    }
}

}  // namespace engine
