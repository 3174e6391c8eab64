/*
 * Filters which Bullet object pairs may collide and turns the contact points left after substeps
 * into Enter, Stay and Exit callbacks on components. The broadphase filter drops hopeless pairs
 * early, the near callback and the child shape test apply the touch rules that may change later,
 * and ContactAdded sets friction and bounce on contact points. GatherTouches adds to the touches
 * list after a substep; Notify then groups that list by pair, compares it with the sorted pairs it
 * kept from last time and sends the differences. Bullet's plain function callbacks reach the
 * instance through the static current.
 */
#include "engine/physics/PhysicsContacts.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

namespace engine {

PhysicsWorld::Contacts::Contacts(State& s) : state(s), dispatcher(s.dispatcher), colliders(s.colliders) {
    // Bullet keeps only the address of the filter, so it has to live for as long as the world
    // makes pairs.
    s.world.getPairCache()->setOverlapFilterCallback(&filter);
    dispatcher.setNearCallback(&NearCallback);
}

// Bullet asks this when two bounding boxes start to overlap, not on every step. The tests here
// therefore rest on the objects' tags and bodies, while the touch rules are asked again in
// NearCallback.
bool PhysicsWorld::Contacts::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* a = static_cast<ObjectTag*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
    auto* b = static_cast<ObjectTag*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
    if (!a || !b) return false;
    if (a->isStatic && b->isStatic) return false;
    // The null test matters: without it two objects that both have no body would count as parts of
    // the same one.
    if (a->body && a->body == b->body) return false;
    // A body with no parts is parked with the others like it, touching nothing.
    if ((a->isBodyObject && a->body->parts.empty()) || (b->isBodyObject && b->body->parts.empty())) return false;
    return true;
}

// Binary search, so pairs must stay sorted by key. Notify rebuilds it from a sorted list and
// EndPairsOf erases in place, which keeps the order.
bool PhysicsWorld::Contacts::Touching(uint64_t key) const {
    auto it = std::lower_bound(pairs.begin(), pairs.end(), key,
                               [](const std::pair<uint64_t, PairRec>& p, uint64_t k) { return p.first < k; });
    return it != pairs.end() && it->first == key;
}

btManifoldArray& PhysicsWorld::Contacts::localManifolds() {
    static btManifoldArray none;
    return none;
}

void PhysicsWorld::Contacts::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                          const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    auto* t0 = static_cast<ObjectTag*>(o0->getUserPointer());
    auto* t1 = static_cast<ObjectTag*>(o1->getUserPointer());
    Contacts* impl = current;
    bool allowed = t0 && t1 && impl && impl->state.ObjectsMayTouch(t0, t1);
    btManifoldArray& manifolds = impl ? impl->manifoldScratch : localManifolds();
    // getAllContactManifolds appends, so the list is emptied first; its storage is kept for the
    // next pair.
    manifolds.resizeNoInitialize(0);
    // The pair has no algorithm until the default callback has handled it once, and then there are
    // no old points to look at either.
    if (pair.m_algorithm) pair.m_algorithm->getAllContactManifolds(manifolds);
    if (!allowed) {
        // The manifolds stay cached with the pair. Returning without clearing them would leave old
        // points for the solver and for GatherTouches.
        for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
        return;
    }
    // Points left over from collider pairs that may no longer touch (a layer pair ignored
    // since, inside a compound) go before the solver sees them.
    for (int i = 0; i < manifolds.size(); ++i) {
        btPersistentManifold* m = manifolds[i];
        // Tags are read from the manifold, not from the pair, because its two bodies may stand in
        // the other order and the point indices follow the manifold's.
        auto* a = static_cast<ObjectTag*>(m->getBody0()->getUserPointer());
        auto* b = static_cast<ObjectTag*>(m->getBody1()->getUserPointer());
        // Goes downwards because removing a point moves the last one into its slot. With four
        // points, removing point 1 puts point 3 there, which has already been checked.
        for (int p = m->getNumContacts() - 1; p >= 0; --p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (!impl->state.CollidersMayTouch(State::Resolve(a, pt.m_index0), State::Resolve(b, pt.m_index1)))
                m->removeContactPoint(p);
        }
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Returning false skips the two shapes. A shape that leads to no collider is let through, and so
// is everything when no instance is current.
bool PhysicsWorld::Contacts::ChildPair(const btCollisionShape* s0, const btCollisionShape* s1) {
    ColliderRec* a = State::ShapeCollider(s0);
    ColliderRec* b = State::ShapeCollider(s1);
    if (!a || !b || !current) return true;
    return current->state.CollidersMayTouch(a, b);
}

// Climbs from the innermost shape outwards, since the shape in contact may be a piece, such as one
// triangle, of the shape that belongs to the collider. The object's single collider is the last
// resort; the result can be null.
ColliderRec* PhysicsWorld::Contacts::WrapperCollider(const btCollisionObjectWrapper* w) {
    for (const btCollisionObjectWrapper* p = w; p; p = p->m_parent)
        if (ColliderRec* c = State::ShapeCollider(p->getCollisionShape())) return c;
    auto* tag = static_cast<ObjectTag*>(w->getCollisionObject()->getUserPointer());
    return tag ? tag->single : nullptr;
}

bool PhysicsWorld::Contacts::ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int /*partId0*/,
                                          int /*index0*/, const btCollisionObjectWrapper* w1, int partId1, int index1) {
    // A convex shape against a triangle mesh: the mesh is always the second object. Contacts
    // on the seam between two triangles get the face normal, so nothing catches on it.
    if (w1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE)
        btAdjustInternalEdgeContacts(cp, w1, w0, partId1, index1);
    ColliderRec* a = WrapperCollider(w0);
    ColliderRec* b = WrapperCollider(w1);
    // Used for a side whose collider can't be found or has no material of its own.
    static const PhysicMaterial defaults;
    const PhysicMaterial& ma = a && a->c && a->c->sharedMaterial ? *a->c->sharedMaterial : defaults;
    const PhysicMaterial& mb = b && b->c && b->c->sharedMaterial ? *b->c->sharedMaterial : defaults;
    // Replaces the friction Bullet worked out from the two objects, which can't tell apart the
    // materials of several colliders in one compound.
    cp.m_combinedFriction =
        PhysicMaterial::Combine(ma.dynamicFriction, ma.frictionCombine, mb.dynamicFriction, mb.frictionCombine);
    cp.m_combinedRestitution =
        PhysicMaterial::Combine(ma.bounciness, ma.bounceCombine, mb.bounciness, mb.bounceCombine);
    return true;
}

glm::vec3 PhysicsWorld::Contacts::StepVelocity(const ColliderRec* r) const {
    if (!r->body || !r->body->rb || r->body->rb->isKinematic) return r->body ? r->body->stepVelocity : glm::vec3(0.0f);
    return r->body->stepVelocity;
}

// Calls f on every component of the collider's object and of its body's object.
template <class F>
void PhysicsWorld::Contacts::ForReceivers(ColliderRec& r, F&& f) {
    // The second slot stays null when the body sits on the collider's own object, so its
    // components are not called twice.
    GameObject* objs[2] = {&r.c->gameObject(), nullptr};
    if (r.body && r.body->rb && &r.body->rb->gameObject() != objs[0]) objs[1] = &r.body->rb->gameObject();
    for (GameObject* o : objs) {
        // Tested at each object's turn, so a callback on the first object that deactivates the
        // second also silences it.
        if (!o || o->isDestroyed() || !o->activeInHierarchy()) continue;
        // Components added by a callback are not called this time.
        const auto& comps = o->components();
        // The count is fixed up front, but the live size is checked too because a callback may
        // shrink the list. With three components, a fourth added meanwhile is not called, and if
        // one is removed the loop ends at two.
        size_t count = comps.size();
        for (size_t i = 0; i < count && i < comps.size(); ++i)
            if (!comps[i]->isDestroyed()) f(*comps[i]);
    }
}

// A record whose collider pointer is null counts as gone. Callers hold ids across callbacks and
// look them up again instead of trusting old pointers.
ColliderRec* PhysicsWorld::Contacts::Find(uint32_t id) const {
    auto it = colliders.find(id);
    return it == colliders.end() || !it->second->c ? nullptr : it->second.get();
}

// Fills col (its contact list keeps its room from call to call).
void PhysicsWorld::Contacts::MakeCollision(Collision& col, ColliderRec& self, ColliderRec& other,
                                           const ContactData* data, bool selfIsA) const {
    col.contacts.clear();
    col.impulse = glm::vec3(0.0f);
    col.collider = other.c;
    col.rigidbody = other.body ? other.body->rb : nullptr;
    col.gameObject = &other.c->gameObject();
    col.transform = &other.c->transform();
    // Self minus other, so the two sides get opposite signs: speeds of 3 and 1 along an axis give
    // 2 for one and -2 for the other.
    col.relativeVelocity = StepVelocity(&self) - StepVelocity(&other);
    // Exits carry no data and so report no contacts and a zero impulse.
    if (data) {
        col.impulse = selfIsA ? data->impulse : -data->impulse;
        // Each point is copied, so turning its normal for one side leaves the pooled point as it
        // was. Stored normals and impulses point from b towards a, which is the push on a.
        for (ContactPoint p : data->points) {
            if (!selfIsA) p.normal = -p.normal;
            p.thisCollider = self.c;
            p.otherCollider = other.c;
            col.contacts.push_back(p);
        }
    }
}

void PhysicsWorld::Contacts::Send(uint32_t ida, uint32_t idb, bool trigger, Phase phase, const ContactData* data) {
    ColliderRec* a = Find(ida);
    ColliderRec* b = Find(idb);
    if (!a || !b) return;
    if (trigger) {
        auto call = [phase](Component& c, Collider& other) {
            if (phase == Phase::Enter)
                c.OnTriggerEnter(other);
            else if (phase == Phase::Stay)
                c.OnTriggerStay(other);
            else
                c.OnTriggerExit(other);
        };
        Collider* ca = a->c;
        Collider* cb = b->c;
        ForReceivers(*a, [&](Component& c) { call(c, *cb); });
        // Callbacks on a's side may have destroyed either collider, so both are looked up again
        // and b's side is skipped if one is gone.
        b = Find(idb);
        a = Find(ida);
        if (!a || !b) return;
        ForReceivers(*b, [&](Component& c) { call(c, *ca); });
        return;
    }
    auto call = [phase](Component& c, const Collision& col) {
        if (phase == Phase::Enter)
            c.OnCollisionEnter(col);
        else if (phase == Phase::Stay)
            c.OnCollisionStay(col);
        else
            c.OnCollisionExit(col);
    };
    // A callback can lead to another Send, for instance through EndPairsOf, while the outer one
    // still reads its notes. Each nesting depth has its own two, held by pointer so they stay put
    // when the vector grows.
    if (sendDepth == collisionNotes.size()) collisionNotes.push_back(std::make_unique<std::array<Collision, 2>>());
    std::array<Collision, 2>& notes = *collisionNotes[sendDepth];
    struct Nest {
        size_t& depth;
        explicit Nest(size_t& d) : depth(d) { ++depth; }
        // Runs on the early return below as well, so the depth can't drift.
        ~Nest() { --depth; }
    } nest(sendDepth);
    Collision& forA = notes[0];
    Collision& forB = notes[1];
    // Both notes are filled before any callback runs, so both sides describe the same moment.
    MakeCollision(forA, *a, *b, data, true);
    MakeCollision(forB, *b, *a, data, false);
    ForReceivers(*a, [&](Component& c) { call(c, forA); });
    a = Find(ida);
    b = Find(idb);
    if (!a || !b) return;
    ForReceivers(*b, [&](Component& c) { call(c, forB); });
}

// Notes what touches after a substep. A pair touches in a step if it touched after any of
// its substeps (a resting contact the solver has just pushed clear is still a contact); its
// contact points are those of the last substep it touched in, its impulse the sum of all.
void PhysicsWorld::Contacts::GatherTouches(int substep) {
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        auto* t0 = static_cast<const ObjectTag*>(m->getBody0()->getUserPointer());
        auto* t1 = static_cast<const ObjectTag*>(m->getBody1()->getUserPointer());
        if (!t0 || !t1) continue;
        bool trigger = t0->trigger || t1->trigger;
        // Solid contacts are reported only if a dynamic body takes part; triggers are reported
        // regardless.
        if (!trigger && !State::DynamicBody(t0) && !State::DynamicBody(t1)) continue;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            // Distance is negative when shapes overlap. A trigger needs them to meet, while a
            // solid contact may be up to kCollisionContactDistance apart.
            if (pt.getDistance() > (trigger ? 0.0f : kCollisionContactDistance)) continue;
            ColliderRec* a = State::Resolve(t0, pt.m_index0);
            ColliderRec* b = State::Resolve(t1, pt.m_index1);
            if (!a || !b || a == b || !state.CollidersMayTouch(a, b)) continue;
            // The lower id goes first, so a pair has one key whichever way Bullet orders it. Ids 9
            // and 4 are stored as 4 and 9, and the normal is flipped to point from 9 towards 4.
            bool swapped = a->id > b->id;
            if (swapped) std::swap(a, b);
            Touch t{PairKey(a->id, b->id),
                    PairRec{a->id, b->id, trigger},
                    {},
                    0.0f,
                    substep,
                    static_cast<uint32_t>(touches.size())};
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

void PhysicsWorld::Contacts::Notify() {
    // By pair, each pair's points in the order they were found.
    std::sort(touches.begin(), touches.end(),
              [](const Touch& x, const Touch& y) { return x.key != y.key ? x.key < y.key : x.seq < y.seq; });
    // One entry per touching pair, with its contact points.
    unified.clear();
    // Pool entries are reused from call to call, contact lists included. Events hold an index, not
    // a pointer, since growing the pool may move its entries.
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
            // A later substep replaces the points but not the impulse. Two points in substep 0 and
            // three in substep 1 leave three points and the impulse of all five.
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
    // Walks both key-sorted lists side by side. With old keys 3 and 5 and new keys 5 and 8, it
    // makes Exit for 3, Stay for 5 and Enter for 8.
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
            // A pair that switched between trigger and solid ends as the old kind and begins as
            // the new, so each Enter is matched by an Exit of its own kind.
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
    // Done before any callback goes out, so Touching and EndPairsOf already work on the new state.
    // With nothing but stays the list is right as it is.
    if (changed) {
        pairs.clear();
        for (auto& [key, entry] : unified) pairs.emplace_back(key, entry.first);
    }
    // Callbacks may end pairs (disabling colliders) or start another step's worth of work;
    // dispatch from a copy of the list.
    std::vector<Event> todo;
    todo.swap(events);
    for (const Event& e : todo) {
        // Exits skip this test, as their pairs have normally left the list already.
        if (e.phase != Phase::Exit && !Touching(e.key)) continue;  // ended meanwhile
        Send(e.pair.a, e.pair.b, e.pair.trigger, e.phase,
             e.data >= 0 ? &contactPool[static_cast<size_t>(e.data)] : nullptr);
    }
    todo.clear();
    // Hands the list's storage back for the next call.
    events.swap(todo);
}

// Sends the exits of every pair a collider is in, at once (it was disabled or destroyed).
void PhysicsWorld::Contacts::EndPairsOf(uint32_t id) {
    // All pairs are erased before the first callback, which may itself change the list and would
    // upset the iteration. The collider's record must still be findable at this point, because
    // Send drops a pair when either id is gone.
    std::vector<PairRec> ended;
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->second.a == id || it->second.b == id) {
            ended.push_back(it->second);
            it = pairs.erase(it);
        } else {
            ++it;
        }
    }
    // While unloading, the pairs are forgotten without any callbacks.
    if (unloading) return;
    for (const PairRec& p : ended) Send(p.a, p.b, p.trigger, Phase::Exit, nullptr);
}

}  // namespace engine
