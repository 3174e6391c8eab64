#pragma once
// The world's bodies and colliders in Bullet: placing colliders (static objects, triggers, parts
// of a body's compound), building bodies with their mass properties, carrying the scene into
// Bullet before a step (poses, settings, forces, joints) and the step's poses and velocities
// back to the scene after it, with the blended poses of interpolating bodies.
#include <vector>

#include "engine/physics/PhysicsState.h"

namespace engine {

class PhysicsWorld::Bodies {
public:
    explicit Bodies(State& state);
    ~Bodies();
    Bodies(const Bodies&) = delete;
    Bodies& operator=(const Bodies&) = delete;

    // Bodies resting on something that goes away (or stops colliding) must not stay asleep.
    void WakeTouching(const btCollisionObject* o);

    void WakeAllBodies();

    void Unplace(ColliderRec& r);

    BodyRec* BodyOf(const Collider& c) const;

    void UpdateCollider(ColliderRec& r);

    void PlaceOwnObject(ColliderRec& r);

    // Pose of a collider's shape in its body's object frame (body scale included), built from
    // local poses only so it is exact and steady while the body moves.
    static btTransform RelativeShapePose(const Collider& c, const Transform& bodyT);

    void ComputeAutoMass(BodyRec& b);

    void RebuildShape(BodyRec& b);

    void AddToWorld(BodyRec& b);

    void RemoveFromWorld(BodyRec& b);

    void ApplyMass(BodyRec& b);

    // Bullet puts a body to sleep when its speed and its turning rate both stay under their
    // thresholds; both come from the one energy per kilogram, the turning rate's about the
    // axis that is hardest to turn (so no way of turning carries more than that energy).
    static void ApplySleepThreshold(BodyRec& b, float mass, const glm::vec3& inertia);

    static btVector3 LinearFactor(RigidbodyConstraints c);
    static btVector3 AngularFactor(RigidbodyConstraints c);

    void UpdateChildPoses(BodyRec& b);

    // Carries the scene into Bullet before a step (or before a query).
    void Sync(float dt, bool applyForces);

    void SyncJoints();

    // How a body's transform stands against what the world last wrote to it: as written after
    // a step, as blended for drawing, or moved by someone else since.
    enum class Stamp { Moved, Written, Interpolated };
    struct Stamped {
        BodyRec* body;
        Stamp stamp;
        int depth;  // in the hierarchy
    };
    std::vector<Stamped> stamped;

    static Stamp StampOf(const BodyRec& b);

    // Bodies in the world, parents first, each with its stamp as it stands now.
    void CollectStamps();

    // Moving a body's transform moves the bodies below it in the hierarchy too. That is the
    // world's own doing, not a teleport: their stamps follow.
    void Restamp(const BodyRec& moved);

    // A body drawn at a blended pose goes back to its own pose before the step (parents first,
    // so a child's pose is rebuilt under its parent's own pose).
    void RestoreInterpolatedPoses();

    void WriteBack(float dt);

private:
    btDiscreteDynamicsWorld& world;
    btCollisionDispatcher& dispatcher;
    const glm::vec3& gravity;
    const uint32_t (&matrix)[32];
    std::map<uint32_t, std::unique_ptr<ColliderRec>>& colliders;
    std::map<uint32_t, std::unique_ptr<BodyRec>>& bodies;
    std::map<uint32_t, std::unique_ptr<JointRec>>& joints;
    bool& structureChanged;
    std::vector<std::unique_ptr<btCollisionShape>> graveyard;  // shapes of removed body parts
    std::vector<float> keyScratch;
    std::vector<std::pair<int, BodyRec*>> order;  // depth, body
};

}  // namespace engine
