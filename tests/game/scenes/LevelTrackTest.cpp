// The test track's features: the kicker (lean, boost), a flip, the rail, the slow-motion zone
// and the finish-line skid.
#include <cmath>

#include "engine/core/Mathf.h"
#include "tests/game/scenes/LevelSceneFixture.h"

namespace dirtline::testing {

namespace {

constexpr float kickerApproach = 48.0f;  // the kicker rises from x = 50 to its lip at 57
constexpr float kickerSpeed = 12.0f;

// Rotation (degrees, signed) during the first 0.4 s after the bike leaves the kicker.
float AirRotationOffKicker(bool leanOnTheGround) {
    LevelRun run;
    if (!run.ok()) return NAN;
    run.StartRun();
    if (!run.RideTo(kickerApproach, kickerSpeed)) return NAN;
    if (leanOnTheGround) run.Tilt(0.4f);
    if (!run.RunUntil([&] { return run.allFourInAir(); }, 120)) return NAN;
    run.Tilt(0.0f);
    const float before = run.player->transform().eulerAngles().z;
    run.Frames(24);
    return engine::Mathf::DeltaAngle(before, run.player->transform().eulerAngles().z);
}

}  // namespace

TEST(LevelTrack, ALeanHeldOnTheGroundBeforeTakeOffTurnsTheBikeMoreInTheAir) {
    const float plain = AirRotationOffKicker(false);
    const float leaned = AirRotationOffKicker(true);
    ASSERT_FALSE(std::isnan(plain));
    ASSERT_FALSE(std::isnan(leaned));
    // Leaning right pitches the nose down (negative about z).
    EXPECT_LT(leaned, plain - 10.0f) << "no lean " << plain << " degrees, lean " << leaned << " degrees";
}

TEST(LevelTrack, AFullBackRotationInTheAirLogsOneBackFlip) {
    LevelRun run;
    ASSERT_TRUE(run.ok());
    run.StartRun();
    run.body->SetPosition(run.body->position() + glm::vec3(0, 14.0f, 0));
    run.Tilt(-0.9f);
    ASSERT_TRUE(run.RunUntil([&] { return !run.anyWheelDown(); }, 10));
    float turned = 0.0f, last = run.player->transform().eulerAngles().z;
    ASSERT_TRUE(run.RunUntil(
        [&] {
            const float z = run.player->transform().eulerAngles().z;
            turned += engine::Mathf::DeltaAngle(last, z);
            last = z;
            return turned >= 360.0f || run.anyWheelDown();
        },
        240));
    ASSERT_GE(turned, 360.0f) << "the bike came down before a full turn";
    EXPECT_EQ(run.state->backflipsLogged, 1);
    EXPECT_EQ(run.state->frontflipsLogged, 0);
}

TEST(LevelTrack, PegsComingDownOnTheRailStartAGrind) {
    LevelRun run;
    ASSERT_TRUE(run.ok());
    run.StartRun();
    // High enough over the rail (101.4 to 111, top at about 0.5) for the wheels to leave the
    // ground first, riding along.
    run.body->SetPosition(glm::vec3(103.0f, 1.4f, 0.0f));
    run.body->velocity = glm::vec3(6.0f, 0.0f, 0.0f);
    ASSERT_TRUE(run.RunUntil([&] { return run.state->isPegging; }, 60));
    EXPECT_FALSE(run.state->hasCrashed);
    EXPECT_TRUE(run.state->fwInAir && run.state->bwInAir) << "a wheel over a rail is not on the ground";
    EXPECT_TRUE(run.state->frontOverGrind() || run.state->backOverGrind());
    run.Frames(20);
    EXPECT_TRUE(run.state->isPegging) << "the pegs stay on the rail";
    EXPECT_GT(run.player->transform().position().y, 0.45f);
}

namespace {

struct BoostTry {
    int takeOff = -1;             // frames from the approach to the first with all four contacts clear
    float tiltToTakeOff = -1.0f;  // game seconds from the tilt to that frame (slow motion stretches frames)
    bool boosted = false;
};

// Rides to the kicker, flicks the device left tiltAfter frames later, and rides off the lip.
BoostTry TryBoost(bool unlocked, int tiltAfter) {
    BoostTry t;
    LevelRun run("test_track", [&] { GameData::Main().SetInt("boostRacerUnlock", unlocked ? 1 : 0); });
    if (!run.ok()) return t;
    run.StartRun();
    if (!run.RideTo(kickerApproach, kickerSpeed)) return t;
    int frame = 0;
    float tiltTime = 0.0f;
    for (; frame < 240 && !run.allFourInAir(); ++frame) {
        if (frame == tiltAfter) {
            run.Tilt(-0.6f);
            tiltTime = engine::Time::time;
        }
        if (frame == tiltAfter + 2) run.Tilt(0.0f);
        run.Frames(1);
    }
    if (!run.allFourInAir()) return t;
    t.takeOff = frame;
    t.tiltToTakeOff = engine::Time::time - tiltTime;
    run.Frames(8);  // a few physics steps, even in slow motion
    t.boosted = run.state->hasBoosted;
    return t;
}

}  // namespace

TEST(LevelTrack, ABoostRequestFiresOnlyWithinAQuarterSecondBeforeTakeOff) {
    // With boost and racer locked the flick asks for nothing, so the ride is the same up to the
    // take-off; that run says how long before the take-off the flick came.
    const int takeOff = TryBoost(false, -100).takeOff;
    ASSERT_GT(takeOff, 30);
    for (int early : {6, 30}) {
        SCOPED_TRACE(early);
        const BoostTry locked = TryBoost(false, takeOff - early);
        const BoostTry unlocked = TryBoost(true, takeOff - early);
        ASSERT_GT(locked.tiltToTakeOff, 0.0f);
        EXPECT_FALSE(locked.boosted);
        EXPECT_EQ(unlocked.takeOff, locked.takeOff);
        const bool withinWindow = locked.tiltToTakeOff < 0.25f;
        EXPECT_EQ(withinWindow, early == 6) << locked.tiltToTakeOff << " s before take-off";
        EXPECT_EQ(unlocked.boosted, withinWindow);
    }
}

TEST(LevelTrack, TheSlowMotionZoneHalvesTimeAndGivesItBack) {
    LevelRun run;
    ASSERT_TRUE(run.ok());
    run.StartRun();
    ASSERT_TRUE(run.RideTo(kickerApproach, kickerSpeed));
    float slowest = 1.0f;
    bool pumping = false;
    ASSERT_TRUE(run.RunUntil(
        [&] {
            slowest = std::min(slowest, engine::Time::timeScale);
            const bool want = run.body->velocity.x < kickerSpeed;  // keep the pace over the gap
            if (want != pumping) run.Pump(want);
            pumping = want;
            return run.x() > 70.0f || run.state->hasCrashed;
        },
        60 * 10));
    ASSERT_FALSE(run.state->hasCrashed);
    EXPECT_LE(slowest, 0.55f);
    EXPECT_GE(slowest, 0.39f);
    run.Frames(60 * 3);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
}

TEST(LevelTrack, TheFinishLineSkidSlowsAFastBike) {
    auto speedLoss = [](bool finished) {
        LevelRun run;
        if (!run.ok()) return NAN;
        run.StartRun();
        run.body->velocity = glm::vec3(25.0f, 0.0f, 0.0f);
        run.state->hasFinishedLevel = finished;
        run.Frames(1);
        const float before = run.body->velocity.x;
        run.Frames(15);
        return before - run.body->velocity.x;
    };
    const float coasting = speedLoss(false);
    const float skidding = speedLoss(true);
    EXPECT_GT(skidding, coasting + 2.0f) << "coasting lost " << coasting << " m/s, skidding " << skidding;
}

}  // namespace dirtline::testing
