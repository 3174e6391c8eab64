// Fast bodies and the substeps of a fixed step.
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// The deepest a ball of radius 0.3 dropped at 14 m/s onto a box sinks below its top.
float WorstSink(int substeps) {
    Scene s;
    s.world.SetSubsteps(substeps);
    s.StaticBox("ground", {0, -0.5f, 0}, {20, 1, 4});
    // The ground's top is at y = 0 and the ball's underside starts at 0.7. At 14 m/s a 0.02 s step
    // covers 0.28 m, so even without gravity a third uncut step would reach about 0.14 m deep.
    engine::Rigidbody* ball = s.Ball("wheel", {0, 1.0f, 0}, 0.3f);
    ball->velocity = {0, -14.0f, 0};
    float worst = 0.0f;
    for (int i = 0; i < 30; ++i) {
        s.Step();
        // Since worst starts at zero, heights above the ground are ignored and a ball that never
        // sinks gives 0. Depth is sampled only after whole steps.
        worst = std::min(worst, ball->position().y - 0.3f);
    }
    return -worst;
}

TEST(Substeps, AFastFallingBodySinksLittleIntoWhatItLandsOn) {
    EXPECT_GT(WorstSink(1), 0.06f) << "one step lets the ball deep into the ground";
    EXPECT_LT(WorstSink(engine::PhysicsWorld::kDefaultSubsteps), 0.03f);
}

TEST(Substeps, AForceChangesTheVelocityAsOneStepWouldWhateverTheSubsteps) {
    for (int most : {1, 2, 8}) {
        Scene s;
        s.world.SetSubsteps(most);
        engine::Rigidbody* ball = s.Ball("ball", {0, 100, 0}, 0.3f);
        ball->velocity = {0, -20.0f, 0};  // falling fast: cut into substeps
        ball->useGravity = false;
        ball->AddForce({3.0f, 0, 0});
        ball->AddTorque({0, 0, 2.0f});
        s.Step();
        // Shows the ball was fast enough to use every substep allowed; otherwise the velocity
        // checks would say nothing about dividing the step.
        EXPECT_EQ(s.world.lastSubsteps(), most);
        // For a mass of 1 the gain is 3 * 0.02 = 0.06 m/s. Acting in only one of eight substeps,
        // the force would give 0.0075; a full step's worth in each would give 0.48.
        EXPECT_NEAR(ball->velocity.x, 3.0f * kDt, 1e-6f) << most;
        EXPECT_NEAR(ball->velocity.y, -20.0f, 1e-5f) << most;
    }
}

TEST(Substeps, ABodyAtRestTakesOneStepAndListenersHearEveryStep) {
    Scene s;
    s.StaticBox("ground", {0, -0.5f, 0}, {20, 1, 4});
    engine::Rigidbody* ball = s.Ball("ball", {0, 0.3f, 0}, 0.3f);
    int heard = 0;
    uint64_t stepSeen = 0;
    const int id = s.world.AddStepListener([&] {
        ++heard;
        stepSeen = s.world.stepCount();
    });
    s.Step(10);
    EXPECT_EQ(s.world.lastSubsteps(), 1);
    EXPECT_EQ(heard, 10);
    EXPECT_EQ(stepSeen, s.world.stepCount()) << "called after the step is counted";
    EXPECT_TRUE(s.world.IsTouching(*ball->GetComponent<engine::SphereCollider>()));
    s.world.RemoveStepListener(id);
    s.Step();
    EXPECT_EQ(heard, 10);
}

TEST(Substeps, AListenerMayRemoveItselfAndAddAnotherWhileTheStepCallsIt) {
    Scene s;
    int first = 0, second = 0, later = 0;
    int secondId = 0;
    int firstId = 0;
    // The id exists only once this call returns, so the lambda holds firstId by reference and
    // reads it during the step.
    firstId = s.world.AddStepListener([&] {
        ++first;
        s.world.RemoveStepListener(firstId);  // destroys the function that is running
        s.world.AddStepListener([&] { ++later; });
    });
    secondId = s.world.AddStepListener([&] { ++second; });
    s.Step();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1) << "a listener there when the step ended is still called";
    EXPECT_EQ(later, 0) << "one added during the calls waits for the next step";
    s.Step(2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 3);
    EXPECT_EQ(later, 2);
    s.world.RemoveStepListener(secondId);
}

}  // namespace
}  // namespace physics_test
