// A ride must not depend on how finely its physics steps are cut: a two-wheeled body sliding
// on frictionless wheels (as the game's bike does), pushed and pressed by forces at its wheels,
// over flat ground, down a slope, onto a landing and over a kink, with every step cut into 1,
// 2, 4, 8 or 16 substeps, or into a different number at every step. And what the cut is for: a
// wheel running fast into ground that rises under it sinks little into it.
#include <algorithm>
#include <cmath>

#include "PhysicsFixture.h"

using namespace engine;
using namespace physics_test;

namespace {

// Ground along a polyline in the riding plane (x, y), 4 m deep, faces up.
std::shared_ptr<Mesh> Profile(const std::vector<glm::vec2>& points) {
    auto mesh = std::make_shared<Mesh>();
    for (const glm::vec2& p : points) {
        mesh->vertices.push_back({p.x, p.y, -2});
        mesh->vertices.push_back({p.x, p.y, 2});
    }
    std::vector<int> tris;
    for (int i = 0; i + 1 < static_cast<int>(points.size()); ++i) {
        const int a = 2 * i;
        tris.insert(tris.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    mesh->SetTriangles(tris, 0);
    return mesh;
}

constexpr float kWheelRadius = 0.33f;
constexpr float kAxle = 0.5f;  // each axle's distance from the centre

struct Bike {
    Rigidbody* body;
    GameObject* front;
    GameObject* back;
};

// The game's riding body in small: 1.5 kg, unit inertia, drags of 0.12 and 10, held to the
// riding plane, with two frictionless wheels.
Bike MakeBike(Scene& s, glm::vec3 at, float tiltDegrees) {
    auto* o = s.rt.CreateObject("bike");
    o->transform().SetPosition(at);
    o->transform().SetRotation(glm::angleAxis(glm::radians(tiltDegrees), glm::vec3(0, 0, 1)));
    auto slick = std::make_shared<PhysicMaterial>("slick");
    slick->dynamicFriction = slick->staticFriction = 0.0f;
    slick->frictionCombine = slick->bounceCombine = PhysicMaterialCombine::Minimum;
    Bike bike{nullptr, nullptr, nullptr};
    for (float side : {1.0f, -1.0f}) {
        auto* w = s.rt.CreateObject(side > 0 ? "front" : "back", &o->transform());
        w->transform().SetLocalPosition({side * kAxle, 0, 0});
        auto* sphere = w->AddComponent<SphereCollider>();
        sphere->radius = kWheelRadius;
        sphere->sharedMaterial = slick;
        (side > 0 ? bike.front : bike.back) = w;
    }
    bike.body = o->AddComponent<Rigidbody>();
    bike.body->mass = 1.5f;
    bike.body->drag = 0.12f;
    bike.body->angularDrag = 10.0f;
    bike.body->SetInertiaTensor({1, 1, 1});
    bike.body->SetCenterOfMass({0, 0, 0});
    bike.body->constraints = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                             RigidbodyConstraints::FreezeRotationY;
    return bike;
}

struct Course {
    const char* name;
    std::vector<glm::vec2> ground;
    glm::vec3 start;       // the bike's centre
    float tilt;            // degrees
    glm::vec3 velocity;    // at the start
    bool pump;             // pressed into the ground and pushed along it at the wheels
};

struct RideEnd {
    glm::vec3 velocity, position;
    float angle;  // degrees about z
};

// substeps 0: a different cut at every step, 1 to 8, as a world that cuts by speed does.
RideEnd Ride(const Course& c, int substeps, int steps) {
    Scene s;
    s.world.SetGravity({0, -18, 0});
    s.world.SetSubsteps(std::max(substeps, 1));
    s.world.SetLeastSubsteps(std::max(substeps, 1));
    auto* ground = s.rt.CreateObject("ground");
    ground->AddComponent<MeshCollider>()->sharedMesh = Profile(c.ground);
    Bike bike = MakeBike(s, c.start, c.tilt);
    bike.body->velocity = c.velocity;
    for (int i = 0; i < steps; ++i) {
        if (c.pump && i % 40 < 20) {
            const glm::vec3 along = bike.body->rotation() * glm::vec3(1, 0, 0);
            for (GameObject* w : {bike.front, bike.back}) {
                const glm::vec3 at = w->transform().position();
                bike.body->AddForceAtPosition(along * 6.0f, at);
                bike.body->AddForceAtPosition(glm::vec3(0, -9.0f, 0), at);
            }
        }
        const int n = substeps > 0 ? substeps : 1 + (i * 5) % 8;
        s.world.SetSubsteps(n);
        s.world.SetLeastSubsteps(n);
        s.Step();
        EXPECT_EQ(s.world.lastSubsteps(), n);
    }
    const glm::quat q = bike.body->rotation();
    return {bike.body->velocity, bike.body->position(), glm::degrees(2.0f * std::atan2(q.z, q.w))};
}

const std::vector<Course>& Courses() {
    static const std::vector<Course> courses = {
        {"flat", {{-5, 0}, {60, 0}}, {0, kWheelRadius, 0}, 0.0f, {4, 0, 0}, true},
        // 12 degrees down, the bike set on it.
        {"slope", {{-5, 5 * 0.2126f}, {60, -60 * 0.2126f}}, {0, kWheelRadius / 0.9781f, 0}, -12.0f, {3, -0.64f, 0}, true},
        // Off a ledge at 5 m/s onto a landing 1.2 m below that slopes down at 15 degrees.
        {"landing", {{-5, 0}, {1, 0}, {1.01f, -1.2f}, {3, -1.2f - 2 * 0.2679f}, {40, -1.2f - 39 * 0.2679f}},
         {0, kWheelRadius + 0.01f, 0}, 0.0f, {5, 0, 0}, false},
        // Down the slope with the pumping, then a kink onto the flat.
        {"kink", {{-5, 5 * 0.2126f}, {8, -8 * 0.2126f}, {60, -8 * 0.2126f}}, {0, kWheelRadius / 0.9781f, 0}, -12.0f,
         {3, -0.64f, 0}, true},
    };
    return courses;
}

}  // namespace

// The speeds and the path of a 3 s ride, with steps cut in 1 to 16. A finer cut integrates
// the path more closely (a step moves the body at its end-of-step speed, so while
// it speeds up, a whole step gets ahead by half the speed gained in it times the step, about
// 0.5 % of the way here), and a landing is caught a little shallower, so the ground pushes the
// wheel back out a little less (they agree within 0.3 % here); but the forces, the drags and
// the ground must act per 0.02 s alike: speeds within 2 % and 0.1 m/s of the one-step ride
// (forces that acted in the first substep only would miss by far more), positions within 1 %
// of the way ridden, the angle within 2 degrees.
TEST(Substeps, ARideIsTheSameHoweverFinelyItsStepsAreCut) {
    constexpr int steps = 150;
    for (const Course& c : Courses()) {
        SCOPED_TRACE(c.name);
        const RideEnd one = Ride(c, 1, steps);
        EXPECT_GT(glm::length(one.velocity), 3.0f) << "the ride goes somewhere";
        for (int n : {2, 4, 8, 16, 0}) {
            SCOPED_TRACE(n);
            const RideEnd cut = Ride(c, n, steps);
            const float speed = glm::length(one.velocity);
            EXPECT_NEAR(glm::length(cut.velocity), speed, 0.02f * speed + 0.1f);
            EXPECT_NEAR(cut.velocity.x, one.velocity.x, 0.02f * speed + 0.1f);
            EXPECT_NEAR(cut.velocity.y, one.velocity.y, 0.02f * speed + 0.1f);
            const float way = glm::length(one.position - c.start);
            EXPECT_NEAR(cut.position.x, one.position.x, 0.01f * way);
            EXPECT_NEAR(cut.position.y, one.position.y, 0.01f * way);
            EXPECT_NEAR(cut.angle, one.angle, 2.0f);
        }
    }
}

namespace {

// How far a point lies inside the ground below a polyline (negative: above it).
float Depth(const std::vector<glm::vec2>& ground, glm::vec2 p, float radius) {
    float nearest = 1e9f;
    for (size_t i = 0; i + 1 < ground.size(); ++i) {
        const glm::vec2 a = ground[i], ab = ground[i + 1] - a;
        const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        nearest = std::min(nearest, glm::length(p - (a + t * ab)));
    }
    return radius - nearest;
}

// The deepest either wheel sinks riding at speed along the flat into a rise, starting back
// metres further back.
float SinkIntoARise(float speed, float riseDegrees, int substeps, float back) {
    const float rise = std::tan(glm::radians(riseDegrees));
    const std::vector<glm::vec2> ground = {{-5, 0}, {3, 0}, {40, 37 * rise}};
    Scene s;
    s.world.SetGravity({0, -18, 0});
    s.world.SetSubsteps(substeps);
    auto* floor = s.rt.CreateObject("ground");
    floor->AddComponent<MeshCollider>()->sharedMesh = Profile(ground);
    Bike bike = MakeBike(s, {-back, kWheelRadius, 0}, 0.0f);
    bike.body->velocity = {speed, 0, 0};
    float worst = 0.0f;
    for (int i = 0; i < 20; ++i) {
        s.Step();
        for (GameObject* w : {bike.front, bike.back}) {
            const glm::vec3 at = w->transform().position();
            worst = std::max(worst, Depth(ground, {at.x, at.y}, kWheelRadius));
        }
    }
    return worst;
}

// The same, the rise met at any point of a step.
float WorstSinkIntoARise(float speed, float riseDegrees, int substeps) {
    float worst = 0.0f;
    for (int phase = 0; phase < 8; ++phase)
        worst = std::max(worst, SinkIntoARise(speed, riseDegrees, substeps, phase * speed * kDt / 8.0f));
    return worst;
}

}  // namespace

// Running fast into ground that comes up under the wheels sinks them by the way a step travels
// times the sine of the rise, however little the bike falls: the step is cut by the way travelled.
TEST(Substeps, AWheelRunningFastIntoARiseSinksLittleIntoIt) {
    for (float speed : {16.0f, 22.0f}) {
        SCOPED_TRACE(speed);
        const float whole = WorstSinkIntoARise(speed, 10.0f, 1);
        const float cut = WorstSinkIntoARise(speed, 10.0f, PhysicsWorld::kDefaultSubsteps);
        EXPECT_GT(whole, 0.03f) << "one step lets the wheels into the rise";
        EXPECT_LT(cut, 0.03f);
    }
}

namespace {

struct Landing {
    float sink = 0.0f;     // the deepest either wheel went into the ground
    float rebound = 0.0f;  // the fastest the bike left the ground again along its normal
};

// The bike dropped level from a height onto a straight slope, moving along it at `along` m/s.
Landing Drop(float height, float slopeDegrees, float along) {
    const float t = std::tan(glm::radians(slopeDegrees));
    const std::vector<glm::vec2> ground = {{-40, 40 * t}, {40, -40 * t}};
    const glm::vec2 down = glm::normalize(glm::vec2(1, -t));
    const glm::vec2 normal(-down.y, down.x);
    Scene s;
    s.world.SetGravity({0, -18, 0});
    auto* floor = s.rt.CreateObject("ground");
    floor->AddComponent<MeshCollider>()->sharedMesh = Profile(ground);
    const float lift = kWheelRadius / std::cos(glm::radians(slopeDegrees)) + height;
    Bike bike = MakeBike(s, {0, lift, 0}, -slopeDegrees);
    bike.body->velocity = glm::vec3(down * along, 0.0f);
    Landing worst;
    bool landed = false;
    for (int i = 0; i < 120; ++i) {
        s.Step();
        for (GameObject* w : {bike.front, bike.back}) {
            const glm::vec3 at = w->transform().position();
            worst.sink = std::max(worst.sink, Depth(ground, {at.x, at.y}, kWheelRadius));
            landed = landed || Depth(ground, {at.x, at.y}, kWheelRadius) > -0.005f;
        }
        if (landed) worst.rebound = std::max(worst.rebound, glm::dot(glm::vec2(bike.body->velocity), normal));
    }
    return worst;
}

}  // namespace

// A landing, from a hop or a big drop, onto flat ground or a landing slope, sinks the wheels at
// most 3 cm and leaves nothing of a push out of the ground that would hop the bike back up
// (a push kept from a contact caught deep left up to 1.7 m/s; what is left lifts it a few mm).
TEST(Substeps, ALandingSinksLittleAndDoesNotHopBackOut) {
    for (float height : {0.05f, 0.3f, 0.9f, 2.5f, 6.0f}) {
        for (float slope : {0.0f, 15.0f, 30.0f}) {
            for (float along : {0.0f, 8.0f, 16.0f}) {
                SCOPED_TRACE(testing::Message() << "from " << height << " m onto " << slope << " degrees at " << along);
                const Landing l = Drop(height, slope, along);
                EXPECT_LT(l.sink, 0.03f);
                EXPECT_LT(l.rebound, 0.4f) << "a push that would lift it " << l.rebound * l.rebound / 36.0f << " m";
            }
        }
    }
}
