#pragma once
// What touches what: Bullet's filter and contact callbacks (the layer matrix, kinematic and
// detectCollisions read at every step, materials combined per contact, seams of triangle meshes
// smoothed), the touching pairs gathered after every substep, and the trigger and collision
// notifications sent from them in a fixed order.
#include <array>
#include <vector>

#include "engine/physics/PhysicsState.h"

namespace engine {

class PhysicsWorld::Contacts {
public:
    explicit Contacts(State& state);
    Contacts(const Contacts&) = delete;
    Contacts& operator=(const Contacts&) = delete;

    struct Filter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    } filter;

    // The pairs touching now, sorted by key (a << 32 | b): a flat list, so a step that changes
    // which pairs touch allocates nothing once it has grown.
    std::vector<std::pair<uint64_t, PairRec>> pairs;
    bool Touching(uint64_t key) const;
    bool unloading = false;

    // The contacts whose step is running (Bullet's callbacks are process-wide function pointers).
    static inline Contacts* current = nullptr;
    // The manifolds of the pair in the near callback, kept from pair to pair.
    btManifoldArray manifoldScratch;
    static btManifoldArray& localManifolds();
    void ClearTouches() { touches.clear(); }

    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

    static bool ChildPair(const btCollisionShape* s0, const btCollisionShape* s1);

    static ColliderRec* WrapperCollider(const btCollisionObjectWrapper* w);

    static bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int /*partId0*/, int /*index0*/,
                             const btCollisionObjectWrapper* w1, int partId1, int index1);

    static uint64_t PairKey(uint32_t a, uint32_t b) { return (static_cast<uint64_t>(a) << 32) | b; }

    glm::vec3 StepVelocity(const ColliderRec* r) const;

    enum class Phase { Enter, Stay, Exit };

    // Calls f on every component of the collider's object and of its body's object.
    template <class F>
    void ForReceivers(ColliderRec& r, F&& f);

    ColliderRec* Find(uint32_t id) const;

    // Fills col (its contact list keeps its room from call to call).
    void MakeCollision(Collision& col, ColliderRec& self, ColliderRec& other, const ContactData* data,
                       bool selfIsA) const;

    // The two notes of a collision being sent, one pair per nesting level: a callback that
    // disables a collider sends its exits from inside another notification.
    std::vector<std::unique_ptr<std::array<Collision, 2>>> collisionNotes;
    size_t sendDepth = 0;

    void Send(uint32_t ida, uint32_t idb, bool trigger, Phase phase, const ContactData* data);

    struct Touch {
        uint64_t key;
        PairRec pair;
        ContactPoint point;  // normal from b towards a
        float impulse;
        int substep;
        uint32_t seq;  // the order it was found in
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
    void GatherTouches(int substep);

    void Notify();

    // Sends the exits of every pair a collider is in, at once (it was disabled or destroyed).
    void EndPairsOf(uint32_t id);

private:
    State& state;
    btCollisionDispatcher& dispatcher;
    std::map<uint32_t, std::unique_ptr<ColliderRec>>& colliders;
};

}  // namespace engine
