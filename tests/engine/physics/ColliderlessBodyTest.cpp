// Bodies with no collider of their own (a rider's bones while the ragdoll is off) touch nothing
// wherever they go, and take part at once when they get a collider.
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using namespace physics_test;

TEST(ColliderlessBody, TouchesNothingUntilItGetsAColliderThenCollidesAtOnce) {
    Scene s;
    Recorder* zone = s.Record(s.StaticBox("zone", {3, 0, 0}, {2, 2, 2}, 0, true));
    Rigidbody* ball = s.Ball("ball", {6, 0, 0});
    ball->useGravity = false;
    // Two bones on one path, each with none of its own: one jointless, one with a trigger child.
    auto* boneObj = s.rt.CreateObject("bone");
    Rigidbody* bone = boneObj->AddComponent<Rigidbody>();
    bone->isKinematic = true;
    auto* twin = s.rt.CreateObject("twin");
    twin->AddComponent<Rigidbody>()->isKinematic = true;
    auto* sensorObj = s.rt.CreateObject("sensor", &twin->transform());
    auto* sensor = sensorObj->AddComponent<SphereCollider>();
    sensor->radius = 0.2f;
    sensor->isTrigger = true;
    Recorder* sensed = s.Record(sensorObj);
    auto moveTo = [&](float x) {
        boneObj->transform().SetPosition({x, 0, 0});
        twin->transform().SetPosition({x, 0, 0});
    };
    // Through the zone and the ball: only the trigger of the second one notices anything.
    for (int i = 0; i <= 40; ++i) {
        moveTo(0.2f * static_cast<float>(i));
        s.Step();
    }
    EXPECT_EQ(zone->Count("CollisionEnter"), 0);
    EXPECT_EQ(zone->Count("TriggerEnter"), 1) << "the sensor on the bone went through the zone";
    std::string comings;
    for (const Recorder::Entry& e : sensed->log)
        if (e.what != "TriggerStay") comings += e.what.substr(7) + " " + e.other + ", ";
    EXPECT_EQ(comings, "Enter zone, Exit zone, Enter ball, Exit ball, ");
    EXPECT_NEAR(ball->position().x, 6.0f, 1e-6f) << "a bone with no collider went through the ball";
    // Given a collider inside the zone, the bone is in it at the next step, and pushes the ball.
    moveTo(3.0f);
    s.Step();
    auto* box = boneObj->AddComponent<BoxCollider>();
    box->size = {0.4f, 0.4f, 0.4f};
    s.Step();
    EXPECT_EQ(zone->Count("TriggerEnter"), 3) << "sensor again, then the bone's new box";
    for (int i = 1; i <= 20; ++i) {
        moveTo(3.0f + 0.2f * static_cast<float>(i));
        s.Step();
    }
    EXPECT_GT(ball->position().x, 6.5f);
    // And without it again, the ball is left alone.
    box->SetEnabled(false);
    const float at = ball->position().x;
    ball->velocity = glm::vec3(0.0f);
    for (int i = 19; i >= 0; --i) {
        moveTo(3.0f + 0.2f * static_cast<float>(i));
        s.Step();
    }
    moveTo(at);
    s.Step(3);
    EXPECT_NEAR(ball->position().x, at, 1e-6f);
}
