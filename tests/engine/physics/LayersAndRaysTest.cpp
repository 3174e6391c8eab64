// The layer collision matrix, run-time layer changes, ray casts with layer masks and triggers.
#include "PhysicsFixture.h"

using namespace engine;
using namespace physics_test;

// Runs small physics scenes to check which layers collide and what rays report. The layer tests
// move a body with Step and judge by the height where it ends up: resting on something, or fallen
// past it. The ray tests never step; they place colliders, call SyncTransforms so the world knows
// their poses, and then cast. Layer pairs are switched through Physics rather than through the
// scene's objects.
TEST(Layers, IgnoredPairPassesThroughAndCollidesAgainOnceReEnabled) {
    Scene s;
    s.StaticBox("floor", {0, -0.5f, 0}, {10, 1, 10}, 16);
    Rigidbody* ball = s.Ball("ball", {0, 0.5f, 0}, 0.5f, 9);
    s.Step(50);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.05f) << "rests on the floor";
    // Ignoring the pair while the two touch lets the ball drop through at the next step.
    Physics::IgnoreLayerCollision(9, 16, true);
    // Asked with the layers swapped: the setting belongs to the pair, whichever comes first.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(16, 9));
    s.Step(30);
    EXPECT_LT(ball->position().y, -1.5f);
    // Re-enabled: a fresh drop lands again.
    Physics::IgnoreLayerCollision(9, 16, false);
    ball->transform().SetPosition({0, 2, 0});
    // Clears the speed gained while falling, which the new position alone would not remove.
    ball->velocity = {};
    s.Step(60);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.05f);
    // Changing an object's layer takes effect at the next step too.
    Physics::IgnoreLayerCollision(9, 16, true);
    // Allowing 9 with 3 must leave 9 with 16 ignored, as the last drop in this test shows.
    Physics::IgnoreLayerCollision(9, 3, false);
    // The ball is resting on the floor while its pair is ignored, so it stays up only if the new
    // layer counts from the very next step.
    ball->gameObject().layer = 0;
    s.Step(30);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.05f) << "layer 0 still collides with 16";
    ball->gameObject().layer = 9;
    s.Step(30);
    EXPECT_LT(ball->position().y, -1.0f);
}

TEST(Layers, IgnoredPairInsideACompoundBodyOnlyAffectsThatPart) {
    Scene s;
    s.StaticBox("rail", {0, -0.5f, 0}, {10, 1, 10}, 9);
    Rigidbody* bike = s.Ball("bike", {0, 1.0f, 0}, 0.2f, 0);
    // Keeps the peg straight below the body; if the body could tip over, the heights checked below
    // would mean nothing.
    bike->constraints = RigidbodyConstraints::FreezeRotation;
    auto* peg = s.rt.CreateObject("peg", &bike->transform());
    peg->layer = 16;
    peg->transform().SetLocalPosition({0, -0.7f, 0});
    // The peg's lowest point is 0.7 + 0.2 = 0.9 below the body's centre, against 0.2 for the
    // body's own sphere. Those are the two resting heights expected.
    peg->AddComponent<SphereCollider>()->radius = 0.2f;  // lower than the body's own sphere
    s.Step(60);
    EXPECT_NEAR(bike->position().y, 0.9f, 0.05f) << "stands on the peg";
    Physics::IgnoreLayerCollision(9, 16, true);
    s.Step(60);
    EXPECT_NEAR(bike->position().y, 0.2f, 0.05f) << "the peg passes through; the body's own sphere lands";
}

TEST(Raycast, MasksSelectLayers) {
    Scene s;
    const int layers[] = {9, 13, 18, 14, 0};
    for (int i = 0; i < 5; ++i)
        s.StaticBox("box" + std::to_string(layers[i]), {static_cast<float>(i) * 3.0f, 0, 0}, {1, 1, 1}, layers[i]);
    s.world.SyncTransforms();
    // Bit by bit: 512 + 8192 + 262144 = 270848, so this mask leaves out layers 14 and 0.
    ASSERT_EQ(270848, (1 << 9) | (1 << 13) | (1 << 18));
    struct Case {
        int mask;
        // In the same order as the layers array above.
        bool hits[5];
    } cases[] = {{270848, {true, true, true, false, false}}, {512, {true, false, false, false, false}},
                 {Physics::kDefaultRaycastLayers, {true, true, true, true, true}}};
    for (const Case& c : cases)
        for (int i = 0; i < 5; ++i) {
            RaycastHit hit;
            // Each ray starts above one box, whose top is 4.5 below, well within the range of 10.
            bool got = Physics::Raycast({static_cast<float>(i) * 3.0f, 5, 0}, {0, -2, 0}, hit, 10.0f, c.mask);
            EXPECT_EQ(got, c.hits[i]) << "mask " << c.mask << " layer " << layers[i];
            if (got) {
                EXPECT_EQ(hit.collider->gameObject().layer, layers[i]);
            }
        }
}

TEST(Raycast, ReportsPointNormalDistanceAndStopsAtMaxDistance) {
    Scene s;
    s.StaticBox("wall", {5, 0, 0}, {2, 2, 2}, 13);
    s.world.SyncTransforms();
    RaycastHit hit;
    // The direction is not unit length; the distance is measured along the ray.
    ASSERT_TRUE(Physics::Raycast({0, 0.25f, 0}, {3, 0, 0}, hit, 10.0f, 1 << 13));
    // The wall is 2 wide around x = 5, so its near face is at x = 4. Measuring in multiples of the
    // direction's length of 3 would give 1.33.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 4.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_EQ(hit.collider->gameObject().name, "wall");
    EXPECT_FALSE(Physics::Raycast({0, 0.25f, 0}, {1, 0, 0}, 3.9f, 1 << 13));
    // The mask -1 has every bit set, so the miss is due to the direction alone.
    EXPECT_FALSE(Physics::Raycast({0, 0.25f, 0}, {-1, 0, 0}, 100.0f, -1));
}

TEST(Raycast, PassesThroughTriggersAndSeesDisabledCollidersAsGone) {
    Scene s;
    s.StaticBox("zone", {0, 2, 0}, {4, 1, 4}, 13, true);
    auto* ground = s.StaticBox("ground", {0, -0.5f, 0}, {4, 1, 4}, 13);
    s.world.SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10.0f, 1 << 13));
    EXPECT_EQ(hit.collider->gameObject().name, "ground");
    // Measured to the ground's top at y = 0. The trigger's top at y = 2.5 would have given 2.5.
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    auto all = Physics::RaycastAll({0, 5, 0}, {0, -1, 0}, 10.0f, 1 << 13);
    ASSERT_EQ(all.size(), 1u);
    // No SyncTransforms follows, so the cast itself must notice that the collider is off.
    ground->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, 1 << 13));
}

TEST(Raycast, RaycastAllListsEveryHitNearestFirst) {
    Scene s;
    // Boxes are created farthest first, at x = 6, 4 and 2, so a list in creation order would fail
    // the checks below.
    for (int i = 0; i < 3; ++i) s.StaticBox("b" + std::to_string(i), {static_cast<float>(3 - i) * 2.0f, 0, 0}, {1, 1, 1});
    s.world.SyncTransforms();
    auto all = Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 20.0f);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider->gameObject().name, "b2");
    EXPECT_EQ(all[2].collider->gameObject().name, "b0");
    EXPECT_LT(all[0].distance, all[1].distance);
}

TEST(Raycast, HitsAPartOfABodyByItsOwnLayer) {
    Scene s;
    Rigidbody* body = s.Ball("body", {0, 0, 0}, 0.5f, 0);
    body->isKinematic = true;
    auto* part = s.rt.CreateObject("part", &body->transform());
    part->layer = 18;
    part->transform().SetLocalPosition({0, 3, 0});
    part->AddComponent<BoxCollider>();
    s.world.SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 20.0f, 1 << 18));
    EXPECT_EQ(hit.collider->gameObject().name, "part");
    // The collider sits on the child, yet the hit names the parent's body, while the layer tested
    // is the child's own.
    EXPECT_EQ(hit.rigidbody(), body);
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
    // Mask 1 is layer 0 only, so the ray goes through the part and reaches the body's sphere
    // beneath it.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 20.0f, 1));
    EXPECT_EQ(hit.collider->gameObject().name, "body");
}
