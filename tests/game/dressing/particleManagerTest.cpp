// The pumping trails follow the bike's contacts while the rider pumps.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/effects/TrailRenderer.h"
#include "game/dressing/particleManager.h"
#include "game/riding/bikeState.h"

namespace dirtline {
namespace {

// A rider object holds the state and the particle manager, with the two trail renderers as its
// named children. A test sets flags on the state and the manager, runs one frame and reads what
// the manager made of them in each trail's emitting flag. The state component is disabled, so
// nothing but the test changes its flags between that setting and the reading.
struct Trails : ::testing::Test {
    engine::Runtime rt;
    bikeState* state = nullptr;
    particleManager* particles = nullptr;
    engine::TrailRenderer* air = nullptr;
    engine::TrailRenderer* ground = nullptr;

    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        auto* player = rt.CreateObject("2. Player");
        state = player->AddComponent<bikeState>();
        state->SetEnabled(false);  // its flags are set by hand here
        air = rt.CreateObject("Air Pump Trail", &player->transform())->AddComponent<engine::TrailRenderer>();
        ground = rt.CreateObject("Ground Pump Trail", &player->transform())->AddComponent<engine::TrailRenderer>();
        particles = player->AddComponent<particleManager>();
        rt.RunFrames(1);
    }
    // Both pegs share one argument, while the first argument reaches fwInAir alone and bwInAir has
    // its own.
    void Contacts(bool wheelsInAir, bool pegsInAir, bool backWheelInAir) {
        state->fwInAir = wheelsInAir;
        state->bwInAir = backWheelInAir;
        state->fpInAir = state->bpInAir = pegsInAir;
    }
};

TEST_F(Trails, EachTrailEmitsOnlyInItsOwnCase) {
    struct Case {
        bool pumping, crashed, wheelsInAir, pegsInAir, backWheelInAir, groundTrail;
        bool air, ground;
    };
    // Rows are paired so that one input explains each change: rows 2 and 6 differ from row 1 only
    // in the pegs and the crash, rows 4 and 5 from row 3 only in the ground switch and the
    // pumping.
    const Case cases[] = {
        {true, false, true, true, true, true, true, false},      // pumping in the air
        {true, false, true, false, true, true, false, false},    // a peg still on a rail
        {true, false, false, true, false, true, false, true},    // pumping on the ground
        {true, false, false, true, false, false, false, false},  // ground trail switched off
        {false, false, false, true, false, true, false, false},  // not pumping
        {true, true, true, true, true, true, false, false},      // crashed
    };
    // The rows share one set of objects, so their order matters: row 2 must switch off the air
    // trail row 1 lit, and row 4 the ground trail of row 3.
    for (const Case& c : cases) {
        state->isPumping = c.pumping;
        state->hasCrashed = c.crashed;
        particles->shouldHaveGroundTrail = c.groundTrail;
        Contacts(c.wheelsInAir, c.pegsInAir, c.backWheelInAir);
        rt.RunFrames(1);
        EXPECT_EQ(air->emitting, c.air);
        EXPECT_EQ(ground->emitting, c.ground);
    }
}

}  // namespace
}  // namespace dirtline
