// Mesh colliders (with the seam correction), materials, joints, interpolation and run-time
// collider changes.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"

using namespace engine;
using namespace physics_test;

namespace {

// Flat ground at y = 0 made of many small triangles (seams every 0.5 m along x and diagonals).
std::shared_ptr<Mesh> TiledGround(int tiles) {
    // The mesh starts at x = 0 and runs along +x, two vertices per column, and callers aim their
    // rays and start positions by that extent.
    auto mesh = std::make_shared<Mesh>();
    // The bound is inclusive because n tiles need n + 1 columns: 4 tiles give 10 vertices and
    // reach from x = 0 to x = 2.
    for (int i = 0; i <= tiles; ++i) {
        float x = static_cast<float>(i) * 0.5f;
        mesh->vertices.push_back({x, 0, -2});
        mesh->vertices.push_back({x, 0, 2});
    }
    std::vector<int> tris;
    for (int i = 0; i < tiles; ++i) {
        // Column i holds vertices 2i (z = -2) and 2i + 1 (z = 2), so the two triangles of a tile
        // share the diagonal from a + 1 to a + 2.
        int a = 2 * i;
        // Wound so the faces look up (+y).
        tris.insert(tris.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    mesh->SetTriangles(tris, 0);
    return mesh;
}

}  // namespace

// The wheel starts just touching the ground and covers about 8 m in 50 steps of 0.02 s, which
// takes it over some 16 tile edges and as many diagonals. A contact normal tilted by an inner edge
// would show up as lost speed or as a hop.
TEST(MeshCollider, SlidingWheelCrossesTriangleSeamsWithoutCatching) {
    Scene s;
    auto* ground = s.rt.CreateObject("ground");
    ground->AddComponent<MeshCollider>()->sharedMesh = TiledGround(200);
    auto slippery = std::make_shared<PhysicMaterial>("ice");
    slippery->dynamicFriction = slippery->staticFriction = 0.0f;
    // The ground has no material of its own, so the wheel's zero must win the pair: the minimum of
    // 0 and another friction is 0.
    slippery->frictionCombine = PhysicMaterialCombine::Minimum;
    Rigidbody* wheel = s.Ball("wheel", {1, 0.35f, 0}, 0.35f);
    wheel->GetComponent<SphereCollider>()->sharedMaterial = slippery;
    wheel->angularDrag = 0.0f;
    wheel->velocity = {8, 0, 0};
    // Both start on the wrong side of the resting height of 0.35, so the first step replaces them.
    float lowest = 1.0f, highest = 0.0f;
    for (int i = 0; i < 50; ++i) {
        s.Step();
        lowest = std::min(lowest, wheel->position().y);
        highest = std::max(highest, wheel->position().y);
    }
    EXPECT_GT(wheel->position().x, 8.5f) << "about 8 m in a second";
    EXPECT_NEAR(wheel->velocity.x, 8.0f, 0.2f);
    EXPECT_LT(highest, 0.4f) << "no hops over the seams";
    EXPECT_GT(lowest, 0.3f);
}

// Four tiles end at x = 2, so the ray at x = 5 misses; twenty reach x = 10 and the same ray hits.
// The hits at x = 1 and x = 5 fall exactly on a column edge, so a point shared by two triangles
// has to count.
TEST(MeshCollider, ChangingTheMeshRebuildsTheShape) {
    Scene s;
    auto* ground = s.rt.CreateObject("ground");
    auto* mc = ground->AddComponent<MeshCollider>();
    mc->sharedMesh = TiledGround(4);
    s.world.SyncTransforms();
    EXPECT_TRUE(Physics::Raycast({1, 5, 0}, {0, -1, 0}, 10.0f));
    EXPECT_FALSE(Physics::Raycast({5, 5, 0}, {0, -1, 0}, 10.0f));
    mc->sharedMesh = TiledGround(20);
    // No step runs in this test, so the new mesh has to take effect through the sync alone.
    s.world.SyncTransforms();
    EXPECT_TRUE(Physics::Raycast({5, 5, 0}, {0, -1, 0}, 10.0f));
}

// When the two modes differ, one of them outranks the other: Average, Minimum, Multiply, Maximum,
// from weakest to strongest. Each mixed row pits neighbours in that order, and the stronger mode
// stands first in one row and second in the others, so the argument order does not decide.
TEST(PhysicMaterial, CombineModesAndTheirPriority) {
    using C = PhysicMaterialCombine;
    EXPECT_FLOAT_EQ(PhysicMaterial::Combine(0.2f, C::Average, 0.6f, C::Average), 0.4f);
    EXPECT_FLOAT_EQ(PhysicMaterial::Combine(0.2f, C::Average, 0.6f, C::Minimum), 0.2f);
    EXPECT_FLOAT_EQ(PhysicMaterial::Combine(0.2f, C::Multiply, 0.6f, C::Minimum), 0.12f);
    EXPECT_FLOAT_EQ(PhysicMaterial::Combine(0.2f, C::Multiply, 0.6f, C::Maximum), 0.6f);
}

TEST(PhysicMaterial, FrictionAndBounceActOnContacts) {
    // Each call builds its own scene and returns the final x and the highest point after landing.
    // A box with bounce drops from y = 3; one without starts resting on the ground, whose top is
    // at y = 0.
    auto run = [](float friction, float bounce) {
        Scene s;
        s.StaticBox("ground", {0, -0.5f, 0}, {100, 1, 10});
        Rigidbody* box = s.rt.CreateObject("box")->AddComponent<Rigidbody>();
        box->transform().SetPosition({0, bounce > 0 ? 3.0f : 0.5f, 0});
        auto* c = box->gameObject().AddComponent<BoxCollider>();
        auto m = std::make_shared<PhysicMaterial>();
        m->dynamicFriction = friction;
        m->bounciness = bounce;
        // With Multiply a box friction of 0 gives a frictionless pair, and with Maximum the pair
        // bounces at least as much as the box's own value.
        m->frictionCombine = PhysicMaterialCombine::Multiply;
        m->bounceCombine = PhysicMaterialCombine::Maximum;
        c->sharedMaterial = m;
        box->velocity = {5, 0, 0};
        float peak = 0.0f;
        bool landed = false;
        for (int i = 0; i < 60; ++i) {
            s.Step();
            // The peak counts only once the box moves upwards, or the starting height of 3 would
            // pass for a bounce. A box that never rises that fast leaves the peak at 0.
            if (box->velocity.y > 0.5f) landed = true;
            if (landed) peak = std::max(peak, box->position().y);
        }
        return std::pair<float, float>(box->position().x, peak);
    };
    EXPECT_LT(run(1.0f, 0.0f).first, run(0.0f, 0.0f).first - 2.0f) << "friction slows the slide";
    // A fall of 2.5 m with a bounciness of 0.9 comes back up about 0.81 · 2.5 = 2 m, to a centre
    // near y = 2.5, well inside the 1.2 s of the run.
    EXPECT_GT(run(0.0f, 0.9f).second, 1.5f) << "a bouncy box jumps back up";
    EXPECT_LT(run(0.0f, 0.0f).second, 0.6f);
}

// Over these 2 s an unattached body would fall 36 m, so the 2 cm tolerance shows the joint
// carrying the weight. The anchor body is kinematic and cannot be dragged down with it.
TEST(Joint, FixedJointHoldsTheRelativePose) {
    Scene s;
    Rigidbody* a = s.Ball("a", {0, 0, 0});
    a->isKinematic = true;
    Rigidbody* b = s.Ball("b", {2, 0, 0});
    b->gameObject().AddComponent<FixedJoint>()->connectedBody = a;
    s.Step(100);
    EXPECT_NEAR(b->position().x, 2.0f, 0.02f);
    EXPECT_NEAR(b->position().y, 0.0f, 0.02f);
}

TEST(Joint, HingeTurnsAboutItsAxisWithinLimits) {
    Scene s;
    // A pendulum hanging from the world at (0, 0, 0), free to swing about z.
    Rigidbody* bob = s.Ball("bob", {1, 0, 0}, 0.2f);
    auto* hinge = bob->gameObject().AddComponent<HingeJoint>();
    // The anchor is in the bob's own space: the bob at x = 1 with an anchor of -1 puts the pivot
    // at the world origin, which is why the distance from the origin is the pendulum's length.
    hinge->anchor = {-1, 0, 0};
    hinge->axis = {0, 0, 1};
    s.Step(25);
    glm::vec3 p = bob->position();
    EXPECT_NEAR(glm::length(p), 1.0f, 0.03f) << "stays on the circle";
    EXPECT_LT(p.y, -0.3f) << "swung down";
    EXPECT_NEAR(p.z, 0.0f, 0.01f);
    Scene t;
    Rigidbody* held = t.Ball("held", {1, 0, 0}, 0.2f);
    auto* limited = held->gameObject().AddComponent<HingeJoint>();
    limited->anchor = {-1, 0, 0};
    limited->axis = {0, 0, 1};
    limited->useLimits = true;
    limited->limits.min = -10.0f;
    limited->limits.max = 10.0f;
    t.Step(50);
    // At an angle θ below the horizontal the bob is at y = -sin θ. The limit of 10 degrees would
    // put it at -0.17; the check allows 20 degrees, -0.34, as room for the limit to give under
    // load.
    EXPECT_GT(held->position().y, -std::sin(glm::radians(20.0f))) << "stopped near the limit";
}

TEST(Joint, CharacterJointKeepsTheLimbAttachedAndLimitsSwing) {
    Scene s;
    Rigidbody* torso = s.Ball("torso", {0, 0, 0}, 0.3f);
    torso->isKinematic = true;
    auto* arm = s.rt.CreateObject("arm");
    arm->transform().SetPosition({0.8f, 0, 0});
    auto* capsule = arm->AddComponent<CapsuleCollider>();
    capsule->direction = 0;
    capsule->height = 1.0f;
    capsule->radius = 0.1f;
    auto* armBody = arm->AddComponent<Rigidbody>();
    auto* joint = arm->AddComponent<CharacterJoint>();
    joint->connectedBody = torso;
    // The anchor is the inner end of the 1 m capsule. With the arm's centre at x = 0.8 it lies at
    // x = 0.3, on the surface of the torso's sphere, and the shoulder is checked against that
    // point below.
    joint->anchor = {-0.5f, 0, 0};
    joint->axis = {1, 0, 0};
    joint->swingAxis = {0, 0, 1};
    joint->swing1Limit.limit = 30.0f;
    joint->swing2Limit.limit = 30.0f;
    s.Step(100);
    glm::vec3 shoulder = arm->transform().TransformPoint({-0.5f, 0, 0});
    EXPECT_LT(glm::length(shoulder - glm::vec3(0.3f, 0, 0)), 0.05f) << "still attached";
    glm::vec3 along = armBody->rotation() * glm::vec3(1, 0, 0);
    // The x part of the arm's own axis falls with a swing in any direction but not with a twist
    // about the arm, so one number covers both swing limits, with 10 degrees of slack.
    EXPECT_GT(along.x, std::cos(glm::radians(40.0f))) << "hangs no lower than the swing limit allows";
}

// A step moves the body 0.12 m and a frame should show 0.1 m. Drawing the raw step poses would
// give jumps of 0.12 and now and then a frame without movement, both outside the 0.01 tolerance.
TEST(Rigidbody, InterpolationBlendsTheDrawnPoseBetweenSteps) {
    Scene s;
    auto* o = s.rt.CreateObject("mover");
    auto* b = o->AddComponent<Rigidbody>();
    b->useGravity = false;
    b->interpolation = RigidbodyInterpolation::Interpolate;
    b->velocity = {6, 0, 0};
    std::vector<float> drawn;
    for (int f = 0; f < 12; ++f) {
        s.rt.RunFrames(1);
        drawn.push_back(o->transform().position().x);
    }
    // Frames at 60 Hz and steps at 50 Hz: the drawn pose still advances smoothly, 0.1 per frame.
    for (size_t i = 4; i < drawn.size(); ++i) EXPECT_NEAR(drawn[i] - drawn[i - 1], 0.1f, 0.01f) << i;
    // The body's own pose is the last step's, ahead of the drawn one.
    EXPECT_GT(b->position().x, o->transform().position().x);
    // The body itself is not disturbed by what was drawn.
    float before = o->transform().position().x;
    // The drawn pose lives in the transform, and a transform moved by hand teleports the body, so
    // the blended pose must not be mistaken for such a move.
    s.rt.RunFrames(5);
    EXPECT_GT(o->transform().position().x, before);
    EXPECT_NEAR(b->velocity.x, 6.0f, 1e-5f);
}

TEST(Collider, AddingAndRemovingCollidersAtRunTime) {
    Scene s;
    s.StaticBox("ground", {0, -0.5f, 0}, {10, 1, 10});
    auto* o = s.rt.CreateObject("body");
    o->transform().SetPosition({0, 2, 0});
    auto* b = o->AddComponent<Rigidbody>();
    s.Step(60);
    EXPECT_LT(b->position().y, -1.0f) << "no collider: falls through";
    // The fall leaves the body far below the ground at over 20 m/s, so both place and velocity are
    // reset before the box is added.
    b->transform().SetPosition({0, 2, 0});
    b->velocity = {};
    auto* box = o->AddComponent<BoxCollider>();
    s.Step(60);
    EXPECT_NEAR(b->position().y, 0.5f, 0.05f);
    s.rt.Destroy(box);
    s.Step(60);
    EXPECT_LT(b->position().y, -1.0f);
}

// Both halves first bring the box to sleep, since only a sleeping body can show that losing its
// support wakes it. After that, 20 steps are enough: 0.4 s of free fall is about 1.4 m, which
// takes the centre from 0.5 to well below 0.
TEST(Rigidbody, SleepingBodyWakesWhenItsSupportGoesOrStopsColliding) {
    Scene s;
    auto* floor = s.StaticBox("floor", {0, -0.5f, 0}, {10, 1, 10}, 16);
    Rigidbody* box = s.rt.CreateObject("box")->AddComponent<Rigidbody>();
    box->transform().SetPosition({0, 0.5f, 0});
    box->gameObject().AddComponent<BoxCollider>();
    box->gameObject().layer = 9;
    s.Step(200);
    ASSERT_TRUE(box->IsSleeping()) << "resting long enough to fall asleep";
    Physics::IgnoreLayerCollision(9, 16, true);
    s.Step(20);
    EXPECT_LT(box->position().y, 0.0f) << "woke up and dropped through the ignored floor";
    // The layers must collide again before the box is put back, or it would fall through the floor
    // instead of coming to rest for the second half.
    Physics::IgnoreLayerCollision(9, 16, false);
    box->transform().SetPosition({0, 0.5f, 0});
    box->velocity = {};
    s.Step(200);
    ASSERT_TRUE(box->IsSleeping());
    floor->GetComponent<BoxCollider>()->SetEnabled(false);
    s.Step(20);
    EXPECT_LT(box->position().y, 0.0f) << "woke up when the floor went away";
}

// Both rays cross the same point at x = 1 and are long enough to reach it, so only the direction
// they come from differs.
TEST(MeshCollider, RaysHitTrianglesFromTheirFrontOnly) {
    Scene s;
    auto* ground = s.rt.CreateObject("ground");
    ground->AddComponent<MeshCollider>()->sharedMesh = TiledGround(4);  // faces look up
    s.world.SyncTransforms();
    EXPECT_TRUE(Physics::Raycast({1, 1, 0}, {0, -1, 0}, 5.0f));
    EXPECT_FALSE(Physics::Raycast({1, -1, 0}, {0, 1, 0}, 5.0f)) << "from below: the back of the faces";
}
