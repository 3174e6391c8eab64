// Wheels on terrain: one body with two sphere wheels riding a 2 km polygon terrain, four wheel
// ray casts per frame, 60 frames (and their 50 physics steps) per simulated second. Reports
// simulated seconds per wall-clock second.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/terrain/Polygon.h"

namespace {

constexpr int kWheelMask = 270848;
constexpr float kLength = 2000.0f;

// Keeps the bike going (a rider pumping) and casts the wheels' ground rays every frame.
class Rider : public engine::Component {
public:
    engine::Rigidbody* body = nullptr;
    engine::Transform* wheels[2] = {};
    int hits = 0;

    void FixedUpdate() override {
        if (body->velocity.x < 12.0f) body->AddForce({30.0f, 0, 0});
        if (body->position().x > kLength - 100.0f) {  // back to the start, keeping the speed
            body->transform().SetPosition({20.0f, Height(20.0f) + 1.0f, 0});
        }
    }
    void Update() override {
        for (engine::Transform* w : wheels) {
            glm::vec3 p = w->position();
            p.z = -0.5f;
            hits += engine::Physics::Raycast(p, {0, -1, 0}, 0.6f, kWheelMask);
            hits += engine::Physics::Raycast(p, {0.3f, -1, 0}, 0.7f, kWheelMask);
        }
    }
    static float Height(float x) { return 2.0f * std::sin(x * 0.02f) + 0.6f * std::sin(x * 0.11f); }
};

void WheelsOnTerrain(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    engine::Runtime rt;
    rt.BeginBatch();
    auto* ground = rt.CreateObject("Ground");
    ground->layer = 13;
    ground->AddComponent<engine::MeshCollider>();
    ground->AddComponent<engine::MeshFilter>();
    ground->AddComponent<engine::MeshRenderer>();
    auto* poly = ground->AddComponent<dirtline::Polygon>();
    // Clockwise: along the riding surface, then back along the base (points every 2 m on both).
    for (float x = 0.0f; x <= kLength; x += 2.0f) poly->Points.push_back({x, Rider::Height(x)});
    for (float x = kLength; x >= 0.0f; x -= 2.0f) poly->Points.push_back({x, -20.0f});

    auto* bike = rt.CreateObject("bike");
    bike->layer = 8;
    bike->transform().SetPosition({20.0f, Rider::Height(20.0f) + 1.0f, 0});
    auto tyre = std::make_shared<engine::PhysicMaterial>("tyre");
    tyre->dynamicFriction = 0.05f;
    tyre->frictionCombine = engine::PhysicMaterialCombine::Minimum;
    auto* rider = bike->AddComponent<Rider>();
    for (int i = 0; i < 2; ++i) {
        auto* wheel = rt.CreateObject(i ? "FrontWheel" : "RearWheel", &bike->transform());
        wheel->layer = 8;
        wheel->transform().SetLocalPosition({i ? 0.55f : -0.55f, 0, 0});
        auto* sphere = wheel->AddComponent<engine::SphereCollider>();
        sphere->radius = 0.35f;
        sphere->sharedMaterial = tyre;
        rider->wheels[i] = &wheel->transform();
    }
    auto* body = bike->AddComponent<engine::Rigidbody>();
    body->mass = 1.5f;
    body->drag = 0.12f;
    body->angularDrag = 10.0f;
    body->constraints = engine::RigidbodyConstraints::FreezePositionZ | engine::RigidbodyConstraints::FreezeRotationX |
                        engine::RigidbodyConstraints::FreezeRotationY;
    body->velocity = {12.0f, 0, 0};
    rider->body = body;
    rt.EndBatch();

    for (auto _ : state)
        for (int f = 0; f < 60; ++f) rt.Frame(1.0 / 60.0);  // one simulated second
    state.counters["simulated_s_per_wall_s"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["ray_hit_share"] =
        static_cast<double>(rider->hits) / (static_cast<double>(state.iterations()) * 60.0 * 4.0);
    state.counters["x"] = body->position().x;
}
BENCHMARK(WheelsOnTerrain)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
