/*
 * Gives each test a runtime of its own and drives its physics world directly, one fixed step at a
 * time. A test places objects through Scene, attaches a Recorder where it wants to see
 * notifications, steps, then reads the bodies and the log. Recorder turns the callbacks into
 * entries stamped with the world's step count, so it must be attached before the steps it is to
 * witness.
 */
#pragma once
// Small scene helpers for the physics tests: a runtime, static boxes, bodies and a recorder of
// physics notifications.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

// Fifty steps make one second; the tests work out their times and distances from this.
constexpr float kDt = 0.02f;

// Remembers every physics notification it gets, with the step it came in.
class Recorder : public engine::Component {
public:
    // Trigger entries fill only the first three fields; the rest stay zero.
    struct Entry {
        std::string what;
        std::string other;
        uint64_t step;
        glm::vec3 relativeVelocity{0.0f};
        size_t contacts = 0;
        glm::vec3 normal{0.0f};
    };
    std::vector<Entry> log;
    // Set by Scene::Record; while it is null, entries carry step 0.
    engine::PhysicsWorld* world = nullptr;

    int Count(const std::string& what) const {
        int n = 0;
        for (auto& e : log) n += e.what == what;
        return n;
    }
    // One letter per entry, in order of arrival: a trigger notification gives T and a collision C,
    // whether enter, stay or exit.
    std::string Sequence() const {
        std::string s;
        for (auto& e : log) s += e.what.substr(0, 1);
        return s;
    }

    void OnTriggerEnter(engine::Collider& o) override { Note("TriggerEnter", o); }
    void OnTriggerStay(engine::Collider& o) override { Note("TriggerStay", o); }
    void OnTriggerExit(engine::Collider& o) override { Note("TriggerExit", o); }
    void OnCollisionEnter(const engine::Collision& c) override { NoteCollision("CollisionEnter", c); }
    void OnCollisionStay(const engine::Collision& c) override { NoteCollision("CollisionStay", c); }
    void OnCollisionExit(const engine::Collision& c) override { NoteCollision("CollisionExit", c); }

private:
    uint64_t Step() const { return world ? world->stepCount() : 0; }
    void Note(const std::string& what, engine::Collider& o) { log.push_back({what, o.gameObject().name, Step()}); }
    void NoteCollision(const std::string& what, const engine::Collision& c) {
        Entry e{what, c.gameObject->name, Step(), c.relativeVelocity, c.contacts.size()};
        // Only the first contact's normal is kept; without contacts it stays zero.
        if (!c.contacts.empty()) e.normal = c.contacts[0].normal;
        log.push_back(e);
    }
};

struct Scene {
    engine::Runtime rt;
    // Initialised from rt, so it must stay declared after it.
    engine::PhysicsWorld& world = rt.Service<engine::PhysicsWorld>();

    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) world.FixedStep(kDt);
    }

    // Without a Rigidbody the box is static. Its top is at center.y + size.y / 2.
    engine::GameObject* StaticBox(const std::string& name, glm::vec3 center, glm::vec3 size, int layer = 0,
                                  bool trigger = false) {
        auto* o = rt.CreateObject(name);
        o->layer = layer;
        o->transform().SetPosition(center);
        auto* b = o->AddComponent<engine::BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        return o;
    }

    // The pose and the sphere are in place before the body is added.
    engine::Rigidbody* Ball(const std::string& name, glm::vec3 at, float radius = 0.5f, int layer = 0,
                            engine::Transform* parent = nullptr) {
        auto* o = rt.CreateObject(name, parent);
        o->layer = layer;
        o->transform().SetPosition(at);
        o->AddComponent<engine::SphereCollider>()->radius = radius;
        return o->AddComponent<engine::Rigidbody>();
    }

    Recorder* Record(engine::GameObject* o) {
        auto* r = o->AddComponent<Recorder>();
        r->world = &world;
        return r;
    }
};

}  // namespace physics_test
