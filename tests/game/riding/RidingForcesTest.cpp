// Each riding force read from one physics step of the small rig, against the value the pump
// model, the lean, the boost and racer, the start push and the skid give by hand.
#include "tests/game/riding/RidingFixture.h"

namespace dirtline::riding_test {
namespace {

constexpr float kTol = 1e-3f;

struct PumpCase {
    const char* name;
    bool fwUp, bwUp, fpUp, bpUp;
    bool manualling, noseManualling;
    float vy;
    glm::vec2 force;  // expected sum of the pump forces (x, y)
};

TEST(PumpForce, EachWheelAttitudeGivesItsForces) {
    const float a = kA;
    const PumpCase cases[] = {
        {"both down, settling", false, false, true, true, false, false, 0.0f, {2 * 7.5f * a, -2 * 7.0f * a}},
        {"both down, rising slowly", false, false, true, true, false, false, 2.0f, {2 * 7.5f * a, -2 * 7.0f * a}},
        {"both down, rising fast", false, false, true, true, false, false, 4.0f, {2 * 7.5f * a, 2 * 0.5f * a}},
        {"manual attitude, level", true, false, true, true, false, false, 0.0f, {10 * a, 3 * a}},
        {"manual attitude, falling", true, false, true, true, false, false, -1.0f, {10 * a, 0}},
        {"manual held", true, false, true, true, true, false, -1.0f, {13 * a, 0}},
        {"nose attitude", false, true, true, true, false, false, 0.0f, {10 * a, -3 * a}},
        {"nose manual held", false, true, true, true, false, true, 0.0f, {13 * a, -3 * a}},
        {"in the air", true, true, true, true, false, false, -27.0f, {0, -28.5f * a}},
        {"in the air, falling past the limit", true, true, true, true, false, false, -29.0f, {0, 0}},
        {"a peg on a grind", false, false, false, true, false, false, 0.0f, {2, -2}},  // only the push along the rail
    };
    for (const PumpCase& c : cases) {
        Rig rig;
        rig.SetContacts(c.fwUp, c.bwUp, c.fpUp, c.bpUp);
        rig.state->isManualling = c.manualling;
        rig.state->isNoseManualling = c.noseManualling;
        rig.input->pumpCtrl = true;
        rig.controller->pumpReleased = true;  // an in-air pump is allowed
        const glm::vec3 dv = rig.DeltaV({8.0f, c.vy, 0.0f});
        const glm::vec3 want = FromForce(glm::vec3(c.force, 0.0f));
        EXPECT_NEAR(dv.x, want.x, kTol) << c.name;
        EXPECT_NEAR(dv.y, want.y, kTol) << c.name;
        EXPECT_TRUE(rig.state->isPumping) << c.name;
    }
}

TEST(PumpForce, HeldThroughTakeOffWaitsForTheAirTimer) {
    Rig rig;
    rig.input->pumpCtrl = true;
    rig.input->pumpHeldForTime = true;  // held 0.6 s before leaving the ground
    rig.controller->pumpReleased = false;
    // No air pump while the timer runs; it counts as released 0.4 s into the air.
    rig.Step(2);
    EXPECT_NEAR(rig.DeltaV({8, 0, 0}).y, 0.0f, kTol);
    rig.Step(15);  // 0.34 s after the bike left the ground
    EXPECT_FALSE(rig.controller->pumpReleased);
    rig.Step(4);  // the first frame past 0.4 s
    EXPECT_TRUE(rig.controller->pumpReleased);
    EXPECT_NEAR(rig.DeltaV({8, 0, 0}).y, FromForce({0, -28.5f * kA, 0}).y, kTol);
}

TEST(PumpForce, NoPumpOnAManualPadWithAWheelDown) {
    Rig rig;
    rig.SetContacts(false, false, true, true);
    rig.state->isOnManualPad = true;
    rig.input->pumpCtrl = true;
    const glm::vec3 dv = rig.DeltaV({8, 0, 0});
    EXPECT_NEAR(glm::length(dv), 0.0f, kTol);
}

// --- Lean ---

TEST(Lean, AirTorqueSpendsThePreloadBuiltOnTheGround) {
    Rig rig;
    rig.input->leanCtrl = 0.5f;
    rig.SetContacts(false, false, true, true);
    // On the ground leaning builds the pre-load and turns nothing.
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(rig.DeltaSpin({8, 0, 0}, 0.0f), 0.0f, kTol);
    EXPECT_NEAR(rig.controller->rotateMultiplier, 10 * 0.85f * kStep, 1e-5f);
    // Airborne: torque -55 (c + 0.05 + m), the pre-load growing by 0.75 dt first.
    rig.SetContacts(true, true, true, true);
    const float m = 10 * 0.85f * kStep + 0.75f * kStep;
    EXPECT_NEAR(rig.DeltaSpin({8, 0, 0}, 0.0f), -55.0f * (0.55f + m) * kStep, kTol);
}

TEST(Lean, PreloadRatesDecayAndLimit) {
    struct Case {
        const char* name;
        bool ground;
        float lean;
        float perStep;  // change of the pre-load per step from 0
    };
    const Case cases[] = {
        {"ground, right", true, 0.5f, 0.85f * kStep},
        {"ground, left", true, -0.5f, -0.62f * kStep},
        {"air, right", false, 0.5f, 0.75f * kStep},
        {"air, left", false, -0.5f, -0.52f * kStep},
        // Just inside and just outside each threshold.
        {"ground, right past 0.2", true, 0.25f, 0.85f * kStep},
        {"ground, slight right", true, 0.15f, 0.0f},
        {"ground, left past -0.25", true, -0.3f, -0.62f * kStep},
        {"ground, slight left", true, -0.2f, 0.0f},
        {"air, right past 0.27", false, 0.3f, 0.75f * kStep},
        {"air, slight right", false, 0.22f, 0.0f},
        {"air, left past -0.3", false, -0.35f, -0.52f * kStep},
        {"air, slight left", false, -0.28f, 0.0f},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.SetContacts(!c.ground, !c.ground, true, true);
        rig.input->leanCtrl = c.lean;
        rig.Step();
        EXPECT_NEAR(rig.controller->rotateMultiplier, c.perStep, 1e-6f) << c.name;
    }
    Rig rig;
    rig.controller->rotateMultiplier = 1.0f;
    rig.Step();
    EXPECT_NEAR(rig.controller->rotateMultiplier, 1.0f / 1.12f, 1e-6f);
    rig.input->leanCtrl = 1.0f;
    rig.Step(200);
    EXPECT_FLOAT_EQ(rig.controller->rotateMultiplier, 1.4f);
}

TEST(Lean, ManualTorqueStopsHelpingPastTheRotationCap) {
    struct Case {
        const char* name;
        float lean, spin;
        float torque;
    };
    const Case cases[] = {
        {"against the rotation", 0.5f, 2.5f, -80 * 0.55f},
        {"with the rotation, slow", -0.5f, 1.0f, 80 * 0.55f},
        {"with the rotation, past the cap", -0.5f, 2.0f, 0.0f},
        {"with the rotation, slow, the other way", 0.5f, -1.0f, -80 * 0.55f},
        {"with the rotation, past the cap, the other way", 0.5f, -2.0f, 0.0f},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.SetContacts(true, false, true, true);  // manual attitude
        rig.input->leanCtrl = c.lean;
        EXPECT_NEAR(rig.DeltaSpin({8, 0, 0}, c.spin), c.torque * kStep, kTol) << c.name;
    }
}

TEST(Lean, OnAGrindTheLeanBalancesWithoutPreload) {
    Rig rig;
    rig.SetContacts(true, true, false, false);
    rig.controller->rotateMultiplier = 1.0f;
    rig.input->leanCtrl = 0.5f;
    EXPECT_NEAR(rig.DeltaSpin({8, 0, 0}, 0.0f), -55.0f * 0.55f * kStep, kTol);
}

// --- Boost and racer ---

TEST(BoostAndRacer, TradeSpeedAsDocumented) {
    struct Case {
        const char* name;
        bool boost, glitch;
        glm::vec2 v;
        glm::vec2 force;
    };
    const Case cases[] = {
        {"boost, fast", true, false, {10, 5}, {-11 * 10, 9 * 5}},
        {"boost, slow", true, false, {4, 5}, {-4 * 4, 8 * 5}},
        {"racer", false, false, {10, 5}, {13 * 10 + 4 * 10, -15 * 5}},
        {"boost, glitch", true, true, {10, 5}, {-11 * 10 * 1.3f, 9 * 5 * 4.0f}},
        {"racer, glitch", false, true, {10, 5}, {(13 + 4) * 10 * 3.5f, -15 * 5 * 1.3f}},
    };
    for (const Case& c : cases) {
        Rig rig(c.glitch);  // glitch mode as the saved option turns it on
        rig.controller->canBoost = true;
        rig.state->isGoingUp = true;
        (c.boost ? rig.input->shouldBoost : rig.input->shouldRacer) = true;
        const glm::vec3 dv = rig.DeltaV({c.v, 0.0f});
        const glm::vec3 want = FromForce({c.force, 0.0f});
        EXPECT_NEAR(dv.x, want.x, kTol) << c.name;
        EXPECT_NEAR(dv.y, want.y, kTol) << c.name;
        EXPECT_TRUE(rig.state->hasBoosted) << c.name;
        // One per airtime.
        rig.controller->canBoost = true;
        EXPECT_NEAR(glm::length(rig.DeltaV({c.v, 0.0f})), 0.0f, kTol) << c.name;
    }
}

TEST(BoostAndRacer, BoostWhileFallingDoesNothing) {
    Rig rig;
    rig.controller->canBoost = true;
    rig.state->isGoingUp = false;
    rig.input->shouldBoost = true;
    EXPECT_NEAR(glm::length(rig.DeltaV({10, -5, 0})), 0.0f, kTol);
    EXPECT_FALSE(rig.state->hasBoosted);
}

// --- Idle, start push and skid ---

TEST(Idle, TheWaitingRiderIdlesAtEightTenthsSpeed) {
    Rig rig;
    engine::AnimationState* idle = rig.animation->State("Idle");
    ASSERT_NE(idle, nullptr);
    EXPECT_TRUE(rig.animation->IsPlaying("Idle"));
    const float before = idle->time;
    rig.Step(10);
    EXPECT_NEAR(idle->time - before, 0.8f * 10 * kStep, 1e-4f);
}

TEST(StartPush, FreesTheBodyAfterTheHopOnAndPushesForThreeTenths) {
    Rig rig;
    rig.state->isActive = false;
    rig.body->isKinematic = true;
    rig.input->pumpCtrl = true;
    rig.Step();  // the run starts in this step
    rig.input->pumpCtrl = false;
    EXPECT_TRUE(rig.state->isActive);
    rig.Step(16);  // 0.34 s after the start
    EXPECT_TRUE(rig.body->isKinematic);
    rig.Step(3);
    EXPECT_FALSE(rig.body->isKinematic);
    rig.Step(40);
    // One push of 180 a / (f 50) for a step, then one of 5 a / (f 60) every 0.01 s while less
    // than 0.3 s have passed at the frame that runs it: 30 at these 50 frames a second.
    const float want = 180 * kA / 50.0f + 30 * 5 * kA / 60.0f;
    EXPECT_NEAR(rig.body->velocity.x, want, 0.01f);
}

TEST(Skid, AfterTheFinishBrakesEveryTenthOfASecondForHalfTheSkidClip) {
    Rig rig;
    rig.state->hasFinishedLevel = true;
    rig.SetContacts(false, false, true, true);
    rig.SetVelocity({40, 0, 0});
    rig.Step(50);
    // The run-out takes 10 m/s² off for 50 steps; the skid brakes at 0, 0.1, 0.2, 0.3, 0.4 and
    // 0.5 s, the end of its half clip, each push of -100 acting for one step.
    const float runOut = 10.0f * kStep * 50;
    const float skids = (40.0f - runOut - rig.body->velocity.x) / -FromForce({-100, 0, 0}).x;
    EXPECT_NEAR(skids, 6.0f, 0.01f);
    EXPECT_TRUE(rig.controller->skidForceApplied);
}

TEST(Skid, BrakesOnlyAboveSeventeen) {
    for (float vx : {20.0f, 16.0f}) {
        Rig rig;
        rig.SetVelocity({vx, 0, 0});
        rig.controller->SkidForce();
        rig.Step();
        EXPECT_NEAR(rig.body->velocity.x - vx, vx > 17 ? FromForce({-100, 0, 0}).x : 0.0f, kTol) << vx;
    }
}

}  // namespace
}  // namespace dirtline::riding_test
