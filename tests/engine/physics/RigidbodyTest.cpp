// Bodies under gravity, forces in every mode, drag, constraints and repeatability.
#include <cmath>
#include <cstring>

#include "PhysicsFixture.h"

using namespace engine;
using namespace physics_test;

TEST(Rigidbody, FallsUnderTheGameGravityAndLandsAtTheAnalyticTime) {
    Scene s;
    // The fixture sets no gravity, so this is the default that the fall times and speeds below
    // rest on.
    EXPECT_EQ(Physics::gravity(), glm::vec3(0, -18, 0));
    s.StaticBox("ground", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody* ball = s.Ball("ball", {0, 5.5f, 0});  // bottom 5 m above the ground
    Recorder* rec = s.Record(&ball->gameObject());
    // Stops at the first touch, with 100 steps (2 s) as a bound so that a missed contact fails the
    // assertion below instead of looping for ever.
    for (int i = 0; i < 100 && rec->Count("CollisionEnter") == 0; ++i) s.Step();
    ASSERT_EQ(rec->Count("CollisionEnter"), 1);
    double landed = static_cast<double>(rec->log[0].step) * kDt;
    // A drop of 5 m at 18 m/s² takes 0.745 s, which falls between step 37 (0.74 s) and step 38
    // (0.76 s), hence a tolerance of one step.
    double analytic = std::sqrt(2.0 * 5.0 / 18.0);
    EXPECT_NEAR(landed, analytic, kDt);
    // The impact speed reaches the receiver as the relative velocity, pointing down for the ball.
    EXPECT_NEAR(glm::length(rec->log[0].relativeVelocity), 18.0 * analytic, 18.0 * kDt * 1.5);
    EXPECT_LT(rec->log[0].relativeVelocity.y, 0.0f);
    EXPECT_GT(rec->log[0].contacts, 0u);
    EXPECT_NEAR(rec->log[0].normal.y, 1.0f, 1e-3f);  // from the ground towards the ball
    // It comes to rest on the ground.
    s.Step(100);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.05f);
    EXPECT_NEAR(ball->velocity.y, 0.0f, 0.05f);
}

// For a total of 10 on 2 kg the four modes give 0.1, 0.2, 5 and 10 m/s. Only Force and Impulse
// divide by the mass, and only Force and Acceleration scale with the step's length.
TEST(Rigidbody, EachForceModeChangesVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float expected;  // Δv of one step for 10 along x on a 2 kg body
    } cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * kDt},
        {ForceMode::Acceleration, 10.0f * kDt},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        // A new scene for each mode, so no velocity carries over from the case before.
        Scene s;
        Rigidbody* b = s.Ball("b", {0, 0, 0});
        b->mass = 2.0f;
        b->useGravity = false;
        b->AddForce({4, 0, 0}, c.mode);  // added twice: contributions accumulate
        b->AddForce({6, 0, 0}, c.mode);
        EXPECT_EQ(b->velocity.x, 0.0f) << "nothing happens before the step";
        s.Step();
        EXPECT_NEAR(b->velocity.x, c.expected, 1e-5f) << static_cast<int>(c.mode);
        s.Step();  // forces are cleared after the step they acted in
        EXPECT_NEAR(b->velocity.x, c.expected, 1e-5f) << static_cast<int>(c.mode);
    }
}

// Over 0.2 s the velocity change would carry a dynamic body 20 m and gravity would drop it by
// about 0.4 m. The comparison is exact because a kinematic body is not integrated at all.
TEST(Rigidbody, KinematicBodyIgnoresForcesAndGravity) {
    Scene s;
    Rigidbody* b = s.Ball("b", {0, 3, 0});
    b->isKinematic = true;
    b->AddForce({100, 0, 0}, ForceMode::VelocityChange);
    s.Step(10);
    EXPECT_EQ(b->position(), glm::vec3(0, 3, 0));
}

TEST(Rigidbody, DragAndAngularDragDampPerStep) {
    Scene s;
    Rigidbody* b = s.Ball("b", {0, 0, 0});
    b->useGravity = false;
    b->drag = 0.5f;
    b->angularDrag = 2.0f;
    b->velocity = {10, 0, 0};
    b->angularVelocity = {0, 0, 3};
    s.Step(25);
    // Each step divides the velocity by 1 + drag · dt instead of multiplying by 1 - drag · dt, so
    // even a huge drag cannot reverse it. Here 10 / 1.01^25 is about 7.80, and the spin below is 3
    // / 1.04^25, about 1.13.
    EXPECT_NEAR(b->velocity.x, 10.0 / std::pow(1.0 + 0.5 * kDt, 25), 1e-4);
    EXPECT_NEAR(b->angularVelocity.z, 3.0 / std::pow(1.0 + 2.0 * kDt, 25), 1e-4);
}

TEST(Rigidbody, AngularSpeedIsCappedAtMaxAngularVelocity) {
    Scene s;
    Rigidbody* b = s.Ball("b", {0, 0, 0});
    b->useGravity = false;
    // Without angular drag the cap alone brings 50 rad/s down to 7.
    b->angularDrag = 0.0f;
    b->angularVelocity = {0, 0, 50};
    s.Step();
    EXPECT_NEAR(b->angularVelocity.z, 7.0f, 1e-4f);
}

TEST(Rigidbody, ForceAtPositionOffTheCentreTurnsTheBody) {
    Scene s;
    Rigidbody* b = s.Ball("b", {0, 0, 0});
    b->useGravity = false;
    b->angularDrag = 0.0f;
    // Pushing up on the right-hand side turns the body counter-clockwise about +z.
    b->AddForceAtPosition({0, 10, 0}, {1, 0, 0}, ForceMode::Impulse);
    s.Step();
    EXPECT_NEAR(b->velocity.y, 10.0f, 1e-4f);
    EXPECT_GT(b->angularVelocity.z, 0.1f);
    EXPECT_NEAR(b->angularVelocity.x, 0.0f, 1e-6f);
    EXPECT_NEAR(b->angularVelocity.y, 0.0f, 1e-6f);
    // A sphere of radius 0.5 and 1 kg: I = 0.4·m·r² = 0.1, ω = r × J / I = 10 / 0.1.
    EXPECT_NEAR(b->angularVelocity.z, 7.0f, 1e-3f) << "capped from 100 rad/s";
    // The cap is raised and the spin cleared so that the full effect of the next impulse can be
    // read.
    b->maxAngularVelocity = 1000.0f;
    b->angularVelocity = {};
    // The first impulse has moved the body, so the point is taken from its present centre of mass
    // to keep the arm at exactly 1 m.
    b->AddForceAtPosition({0, -10, 0}, b->worldCenterOfMass() + glm::vec3(1, 0, 0), ForceMode::Impulse);
    s.Step();
    EXPECT_NEAR(b->angularVelocity.z, -100.0f, 0.5f);
}

TEST(Rigidbody, FrozenAxesStayFrozenUnderOffAxisForces) {
    Scene s;
    s.StaticBox("ramp", {0, -1, 0}, {10, 1, 10});
    s.world.SyncTransforms();
    // The ramp is turned after it has been synced upright, so the step has to pick up the new
    // pose. Tilted about all three axes, it pushes the ball along z and twists it about x and y
    // too.
    s.rt.Find("ramp")->transform().SetEulerAngles({20, 10, 15});
    Rigidbody* b = s.Ball("b", {0, 1, 0});
    b->gameObject().AddComponent<BoxCollider>()->size = {1.5f, 0.3f, 0.7f};
    b->constraints = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                     RigidbodyConstraints::FreezeRotationY;
    for (int i = 0; i < 150; ++i) {
        // Each push has a part along z or a torque about x or y, the very motions that are frozen.
        b->AddForce({3, 1, 7});
        b->AddTorque({5, -4, 1});
        b->AddForceAtPosition({0, 0, 9}, b->position() + glm::vec3(0.5f, 0.5f, 0.0f));
        s.Step();
        // Exact comparison: a frozen component must stay at its starting zero, not drift and be
        // pulled back.
        ASSERT_EQ(b->position().z, 0.0f) << i;
        ASSERT_EQ(b->angularVelocity.x, 0.0f) << i;
        ASSERT_EQ(b->angularVelocity.y, 0.0f) << i;
    }
    glm::vec3 up = b->rotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(up.z, 1.0f, 1e-5f) << "only turned about z";
    b->constraints = RigidbodyConstraints::None;
    b->AddForce({0, 0, 5}, ForceMode::VelocityChange);
    s.Step();
    // One step at 5 m/s is 0.1 m, so half of that already shows the freedom.
    EXPECT_GT(b->position().z, 0.05f) << "free again once the constraints are removed";
}

TEST(Rigidbody, ExplicitInertiaAndCentreOfMassStayWhenCollidersChange) {
    Scene s;
    Rigidbody* b = s.Ball("b", {0, 0, 0});
    b->useGravity = false;
    s.Step();
    glm::vec3 automatic = b->inertiaTensor();
    // A solid sphere has 0.4 · m · r², which is 0.1 for 1 kg and a radius of 0.5.
    EXPECT_NEAR(automatic.x, 0.4f * 0.25f, 0.05f);
    b->SetInertiaTensor({1, 1, 1});
    b->SetCenterOfMass({0, 0, 0});
    auto* extra = b->gameObject().AddComponent<BoxCollider>();
    extra->size = {0.01f, 0.01f, 0.01f};
    // Three metres off centre, this box would shift both the centre of mass and the inertia if
    // they were still worked out from the colliders.
    extra->center = {3, 0, 0};
    s.Step();
    EXPECT_EQ(b->inertiaTensor(), glm::vec3(1, 1, 1));
    EXPECT_EQ(b->centerOfMass(), glm::vec3(0, 0, 0));
    b->AddTorque({0, 0, 1}, ForceMode::Impulse);
    s.Step();
    // An angular impulse of 1 on an inertia of 1 gives 1 rad/s, and the default angular drag of
    // 0.05 then takes it to about 0.999 within the same step.
    EXPECT_NEAR(b->angularVelocity.z, 1.0f * (1.0f / (1.0f + 0.05f * kDt)), 1e-4f);
    b->ResetInertiaTensor();
    s.Step();
    EXPECT_NE(b->inertiaTensor(), glm::vec3(1, 1, 1));
}

TEST(Rigidbody, MovedTransformTeleportsAndMoveRotationActsAtTheNextStep) {
    Scene s;
    Rigidbody* b = s.Ball("b", {0, 0, 0});
    b->useGravity = false;
    b->velocity = {1, 0, 0};
    s.Step();
    b->transform().SetPosition({5, 5, 5});
    s.Step();
    // The step starts from the new place and adds one step of the old 1 m/s, 0.02 m.
    EXPECT_NEAR(b->position().x, 5.0f + kDt, 1e-5f) << "keeps its velocity";
    glm::quat target = EulerToQuat({0, 0, 30});
    b->MoveRotation(target);
    EXPECT_NE(b->rotation(), target);
    s.Step();
    // q and -q are the same rotation, so the absolute dot product is compared with 1.
    EXPECT_NEAR(std::fabs(glm::dot(b->rotation(), target)), 1.0f, 1e-5f);
}

// The pusher advances 0.1 m per step, which is 5 m/s. The radii add up to 1, so it reaches the
// ball at x = 1.2 once it is past x = 0.2 and drives it on for the rest of the run.
TEST(Rigidbody, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    Scene s;
    Rigidbody* pusher = s.Ball("pusher", {0, 0, 0});
    pusher->isKinematic = true;
    Rigidbody* ball = s.Ball("ball", {1.2f, 0, 0});
    ball->useGravity = false;
    for (int i = 1; i <= 20; ++i) {
        pusher->transform().SetPosition({0.1f * static_cast<float>(i), 0, 0});
        s.Step();
    }
    EXPECT_NEAR(pusher->position().x, 2.0f, 1e-6f);
    EXPECT_GT(ball->position().x, 2.5f);
    EXPECT_GT(ball->velocity.x, 1.0f);
}

namespace {

// A little pile of bodies tumbling onto a mesh ground under forces; returns every pose and velocity.
std::vector<float> RunPile() {
    Scene s;
    auto* ground = s.rt.CreateObject("ground");
    auto mesh = std::make_shared<Mesh>();
    for (int i = 0; i <= 10; ++i) {
        // Eleven columns from x = -10 to 10, 2 m apart, with heights following a sine so that the
        // bodies land on slopes.
        float x = static_cast<float>(i) * 2.0f - 10.0f;
        mesh->vertices.push_back({x, std::sin(x) * 0.3f, -3});
        mesh->vertices.push_back({x, std::sin(x) * 0.3f, 3});
    }
    std::vector<int> tris;
    for (int i = 0; i < 10; ++i) tris.insert(tris.end(), {2 * i, 2 * i + 1, 2 * i + 2, 2 * i + 1, 2 * i + 3, 2 * i + 2});
    mesh->SetTriangles(tris, 0);
    ground->AddComponent<MeshCollider>()->sharedMesh = mesh;
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 6; ++i) {
        // Neighbours start about 1.15 m apart, more than the two radii of 0.5, so the spheres do
        // not overlap at the outset.
        Rigidbody* b = s.Ball("b" + std::to_string(i), {0.3f * static_cast<float>(i), 1.0f + 1.1f * static_cast<float>(i), 0.1f * static_cast<float>(i)});
        // Every second body carries two colliders, so the runs also cover compound shapes.
        if (i % 2) b->gameObject().AddComponent<BoxCollider>()->size = {1.2f, 0.4f, 0.6f};
        bodies.push_back(b);
    }
    std::vector<float> out;
    for (int step = 0; step < 200; ++step) {
        for (size_t i = 0; i < bodies.size(); ++i)
            bodies[i]->AddForceAtPosition({1.5f, 0, 0.5f}, bodies[i]->position() + glm::vec3(0, 0.3f, 0));
        s.Step();
    }
    for (Rigidbody* b : bodies) {
        glm::vec3 p = b->position(), v = b->velocity, w = b->angularVelocity;
        glm::quat q = b->rotation();
        // Thirteen floats per body in creation order, 78 in all, so the same index means the same
        // quantity in both runs.
        out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z, w.x, w.y, w.z});
    }
    return out;
}

}  // namespace

TEST(Rigidbody, IdenticalRunsAreBitIdentical) {
    std::vector<float> a = RunPile();
    std::vector<float> b = RunPile();
    ASSERT_EQ(a.size(), b.size());
    // Comparing bytes is stricter than comparing floats, since 0 and -0 would count as equal. The
    // size check above must come first, as this reads a.size() floats from both.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    EXPECT_NE(a[0], 0.3f * 0.0f) << "the bodies did move";
}

// A body still for a second sleeps; one sliding on at a walking pace, however long, does not.
TEST(Rigidbody, ABodyStillForASecondFallsAsleepAndOneSlidingSlowlyStaysAwake) {
    Scene s;
    s.StaticBox("floor", {0, -0.5f, 0}, {400, 1, 10});
    auto ice = std::make_shared<PhysicMaterial>("ice");
    ice->dynamicFriction = ice->staticFriction = 0.0f;
    ice->frictionCombine = PhysicMaterialCombine::Minimum;
    Rigidbody* still = s.rt.CreateObject("still")->AddComponent<Rigidbody>();
    // Set down exactly on the floor, the box is still from the first step, so its second of rest
    // starts at once.
    still->transform().SetPosition({0, 0.5f, 0});
    still->gameObject().AddComponent<BoxCollider>();
    Rigidbody* sliding = s.rt.CreateObject("sliding")->AddComponent<Rigidbody>();
    sliding->transform().SetPosition({10, 0.5f, 0});
    sliding->gameObject().AddComponent<BoxCollider>()->sharedMaterial = ice;
    sliding->velocity = {0.5f, 0, 0};
    s.Step(45);  // 0.9 s
    EXPECT_FALSE(still->IsSleeping()) << "not still for a second yet";
    s.Step(10);
    EXPECT_TRUE(still->IsSleeping());
    s.Step(250);
    EXPECT_FALSE(sliding->IsSleeping());
    // By now 305 steps, 6.1 s, have passed, and 0.5 m/s from x = 10 should bring the box to about
    // 13.
    EXPECT_GT(sliding->position().x, 12.0f);
}
