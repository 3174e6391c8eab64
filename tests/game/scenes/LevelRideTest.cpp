// Riding the test track: the start, pumping, leaning, flips, and how often contact reads wrong.
#include <cmath>
#include <cstdio>

#include "engine/physics/Collider.h"
#include "game/riding/RidingLayers.h"
#include "game/scenes/PlayerRig.h"
#include "tests/game/scenes/LevelSceneFixture.h"

namespace dirtline::testing {

namespace {

// World x in metres: ApproachRollers hands over at the first value and RideRollers stops measuring
// at the second.
constexpr float rollersStart = 10.0f, rollersEnd = 40.0f;

// Speeds up on the start flat to 9 m/s, then coasts to the rollers.
void ApproachRollers(LevelRun& run) {
    // StartRun must come first, because the bike is frozen until a first pump and the long press
    // below would otherwise be spent on starting the run.
    run.StartRun();
    run.Pump(true);
    // The results of both waits are dropped, so after 600 frames (10 s) the ride simply goes on
    // with whatever speed or place it has reached.
    run.RunUntil([&] { return run.body->velocity.x >= 9.0f; }, 600);
    run.Pump(false);
    run.RunUntil([&] { return run.x() >= rollersStart; }, 600);
}

// Whether the tyre really touches the ground: the surface straight below it lies within the
// wheel's radius (measured along the vertical, so divided by the slope's cosine).
bool Touches(engine::GameObject* tyre) {
    engine::RaycastHit hit;
    const glm::vec3 p = tyre->transform().position();
    const int ground = (1 << ridingLayers::Ground) | (1 << ridingLayers::ManualPad);
    if (!engine::Physics::Raycast(glm::vec3(p.x, p.y, -0.5f), glm::vec3(0, -1, 0), hit, 2.0f, ground)) return false;
    // The ray runs vertically while the radius is perpendicular to the surface. With normal.y =
    // 0.8 a resting wheel has its centre 1 / 0.8 = 1.25 radii above the ground. The floor of 0.2
    // caps this at 5 radii on near-vertical faces, and 0.03 is the tolerance.
    return hit.distance <= kRigWheelRadius / std::max(0.2f, hit.normal.y) + 0.03f;
}

struct RollerRide {
    float exitSpeed = 0.0f;
    // Both count wheels rather than frames, so one frame with two touching tyres adds 2 to
    // contactFrames.
    int contactFrames = 0, falseAirFrames = 0;
    bool crashed = false;
};

RollerRide RideRollers(bool pump) {
    LevelRun run;
    RollerRide r;
    // A level that did not build gives an all-zero result, which the contactFrames check in the
    // test then turns into a failure.
    if (!run.ok()) return r;
    ApproachRollers(run);
    engine::GameObject* tyres[2] = {engine::GameObject::Find("bike_mdl:frontTire"), engine::GameObject::Find("bike_mdl:RearTire")};
    bool pumping = false;
    for (int i = 0; i < 60 * 20 && run.x() < rollersEnd && !run.state->hasCrashed; ++i) {
        // Pumping pays on the way down, so the button is held while a wheel is on the ground and
        // the bike is descending, and let go on the rises and in the air.
        const bool want = pump && run.anyWheelDown() && run.body->velocity.y < 0.0f;
        if (want != pumping) run.Pump(want);
        pumping = want;
        run.Frames(1);
        // Read after the frame has run, so the flags and the tyre positions that Touches looks up
        // belong to the same moment.
        const bool readsInAir[2] = {run.state->fwInAir, run.state->bwInAir};
        for (int w = 0; w < 2; ++w)
            if (Touches(tyres[w])) {
                ++r.contactFrames;
                if (readsInAir[w]) ++r.falseAirFrames;
            }
    }
    // The loop also ends on a crash or after 20 s, so this is the speed at that point and not
    // always the speed at rollersEnd.
    r.exitSpeed = run.body->velocity.x;
    r.crashed = run.state->hasCrashed;
    return r;
}

}  // namespace

TEST(LevelRide, TheFirstPumpStartsTheRunAndThePushGetsTheBikeMoving) {
    LevelRun run;
    ASSERT_TRUE(run.ok());
    run.Frames(30);
    EXPECT_FALSE(run.state->isActive);
    EXPECT_TRUE(run.body->isKinematic) << "the bike waits, frozen, for the first pump";
    EXPECT_FLOAT_EQ(run.x(), 0.0f);
    run.Pump(true);
    run.Frames(2);
    run.Pump(false);
    EXPECT_TRUE(run.state->isActive);
    run.Frames(60);
    EXPECT_FALSE(run.body->isKinematic);
    EXPECT_GT(run.body->velocity.x, 4.5f) << "the start push leaves about 5 m/s";
    EXPECT_LT(run.body->velocity.x, 5.5f);
    EXPECT_GT(run.x(), 1.0f);
}

TEST(LevelRide, PumpingTheRollersEndsFasterThanCoastingThemAndContactReadsRight) {
    const RollerRide coast = RideRollers(false);
    const RollerRide pumped = RideRollers(true);
    std::printf("[ rollers ] coasting exit %.2f m/s%s, pumping exit %.2f m/s (gain %.2f m/s)\n", coast.exitSpeed,
                coast.crashed ? " (too slow, crashed)" : "", pumped.exitSpeed, pumped.exitSpeed - coast.exitSpeed);
    for (const RollerRide* r : {&coast, &pumped})
        std::printf("[ contact ] %d wheel-frames touching, %d read as in the air (%.2f %%)\n", r->contactFrames,
                    r->falseAirFrames, 100.0 * r->falseAirFrames / std::max(1, r->contactFrames));
    EXPECT_FALSE(pumped.crashed);
    EXPECT_GT(pumped.exitSpeed, coast.exitSpeed + 1.0f);
    for (const RollerRide* r : {&coast, &pumped}) {
        ASSERT_GT(r->contactFrames, 100);
        // Integer arithmetic rounds the limit down: 250 contact frames give 750 / 100 = 7, so at
        // most 6 may read wrong.
        EXPECT_LT(r->falseAirFrames, r->contactFrames * 3 / 100) << "false-air rate above 3 %";
    }
}

// A rider who pumps whenever slower than 12 m/s clears every feature of the track and reaches
// the finish; the wheels never sink far into the ground on the landings.
TEST(LevelRide, APacedRideReachesTheFinishWithoutACrash) {
    LevelRun run;
    ASSERT_TRUE(run.ok());
    engine::GameObject* finish = engine::GameObject::Find("Finish");
    engine::GameObject* tyres[2] = {engine::GameObject::Find("bike_mdl:frontTire"), engine::GameObject::Find("bike_mdl:RearTire")};
    ASSERT_TRUE(finish && tyres[0] && tyres[1]);
    run.StartRun();
    float deepest = 0.0f, fastest = 0.0f;
    int takeOffs = 0, grindFrames = 0;
    bool wasUp = false, pumping = false;
    const int ground = (1 << ridingLayers::Ground) | (1 << ridingLayers::ManualPad);
    ASSERT_TRUE(run.RunUntil(
        [&] {
            // The condition doubles as the per-frame step of the ride: it steers the pump and
            // takes the measurements before it answers whether to stop.
            const bool want = run.body->velocity.x < 12.0f;
            if (want != pumping) run.Pump(want);
            pumping = want;
            for (engine::GameObject* tyre : tyres) {
                engine::RaycastHit hit;
                // The ray starts 1 m above the tyre's centre, so hit.distance - 1 is the centre's
                // height over the surface. On flat ground a hit at 1 m plus the radius is a sink
                // of 0, and one 0.05 m nearer is a sink of 0.05.
                const glm::vec3 p = tyre->transform().position();
                // Below the tyre, on a slope the wheel can stand on (not beside a wall).
                if (!run.state->hasCrashed &&
                    engine::Physics::Raycast(glm::vec3(p.x, p.y + 1.0f, -0.5f), glm::vec3(0, -1, 0), hit, 3.0f, ground) &&
                    hit.point.y < p.y && hit.normal.y > 0.7f)
                    deepest = std::max(deepest, kRigWheelRadius / hit.normal.y - (hit.distance - 1.0f));
            }
            fastest = std::max(fastest, glm::length(run.body->velocity));
            if (run.state->isPegging || run.state->isIcepicking || run.state->isNosepicking) ++grindFrames;
            // Counts the change from down to up, so a long flight is one take-off.
            if (run.state->hasTakenOff() && !wasUp) ++takeOffs;
            wasUp = run.state->hasTakenOff();
            // A crash ends the wait as a success too, which leaves it to the check on hasCrashed
            // below to tell the two endings apart.
            return run.x() >= finish->transform().position().x || run.state->hasCrashed;
        },
        60 * 60));
    std::printf("[ ride ] %s at x %.1f after %.1f s, top speed %.1f m/s, %d take-offs, %d frames grinding, deepest sink %.3f m\n",
                run.state->hasCrashed ? "crashed" : "finished", run.x(), engine::Time::time, fastest, takeOffs, grindFrames, deepest);
    EXPECT_FALSE(run.state->hasCrashed);
    EXPECT_GE(takeOffs, 3) << "the kicker, the rail kicker and the drop";
    EXPECT_LT(deepest, 0.15f);
}

}  // namespace dirtline::testing
