// The controller's own crash rules on the small rig, and what the finish line changes.
#include "tests/game/riding/RidingFixture.h"

#include "game/progression/challengeController.h"

namespace dirtline::riding_test {
namespace {

// Sets speed, contacts and flags on the small rig by hand, steps it, and reads
// rig.state->hasCrashed to learn which situations count as a crash. Glitch mode and a completed
// level are the two things shown to forgive one. Cases in a table or loop each build their own
// Rig, so a crash in one cannot carry over into the next.
TEST(CrashRules, SlamIsALossOfMoreThanSevenHundredInSquaredSpeed) {
    struct Case {
        float before, after;
        bool glitch;
        bool crash;
    };
    const Case cases[] = {
        {30, 16, false, false},  // 256 - 900 = -644
        {30, 14, false, true},   // 196 - 900 = -704
        {30, 14, true, false},   // glitch mode forgives it
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.controller->glitchModeEnabled = c.glitch;
        rig.SetVelocity({c.after, 0, 0});
        // Writing last frame's speed by hand lets a single step see the drop, with no real impact
        // to simulate.
        rig.state->velocityLastFrame = {c.before, 0, 0};
        rig.Step();
        EXPECT_EQ(rig.state->hasCrashed, c.crash) << c.before << " to " << c.after;
    }
}

TEST(CrashRules, LandingMidSpinOrTrickIsACrash) {
    struct Case {
        const char* name;
        bool spinCrash, tricking, glitch;
        bool fwUp, fpUp;
        bool crash;
    };
    // Contact flags mean in the air, so false is a touch. Glitch mode forgives a peg on a rail in
    // mid-spin, but not a wheel landing in mid-trick.
    const Case cases[] = {
        {"spin, wheel down", true, false, false, false, true, true},
        {"trick, wheel down", false, true, false, false, true, true},
        {"spin, peg on a rail", true, false, false, true, false, true},
        {"spin, peg on a rail, glitch", true, false, true, true, false, false},
        {"trick, wheel down, glitch", false, true, true, false, true, true},
        {"nothing, wheel down", false, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.controller->glitchModeEnabled = c.glitch;
        rig.state->shouldCrashSpin = c.spinCrash;
        rig.state->isTricking = c.tricking;
        rig.SetContacts(c.fwUp, true, c.fpUp, true);
        rig.SetVelocity({10, 0, 0});
        rig.Step();
        EXPECT_EQ(rig.state->hasCrashed, c.crash) << c.name;
    }
}

TEST(CrashRules, TooSlowForTwoAndAHalfSecondsOnTheGround) {
    // The two speeds lie just either side of the limit of 5, so only the slower one may crash.
    for (float speed : {4.9f, 5.1f}) {
        Rig rig;
        rig.SetContacts(false, false, true, true);
        rig.SetVelocity({speed, 0, 0});
        rig.Step(123);  // 2.46 s after the timer started
        EXPECT_FALSE(rig.state->hasCrashed) << speed;
        // Five more steps of 0.02 s bring the total to 2.56 s, just past the limit.
        rig.Step(5);
        EXPECT_EQ(rig.state->hasCrashed, speed < 5.0f) << speed;
    }
}

TEST(CrashRules, ACrashStopsTheManualAboutToBeRecognised) {
    Rig rig;
    rig.state->SetEnabled(true);  // the tracker's own timers
    rig.state->isActive = true;
    rig.rt.Frame(kStep);
    // A manual whose start timer is running when the rider crashes never matures.
    rig.state->StartSequence("ManualTrigger", [](bikeState& s) -> engine::Sequence {
        // The state comes in as a parameter because the lambda object is gone when the wait ends,
        // and a capture would dangle with it.
        co_await engine::Seconds(0.1f);
        s.isManualling = true;
    }(*rig.state));
    rig.state->PlayerCrashed();
    // 20 steps are 0.4 s, well past the 0.1 s wait, so a sequence still alive would have set the
    // flag.
    rig.Step(20);
    EXPECT_FALSE(rig.state->isManualling);
}

TEST(Finish, AfterTheEndIsCountedNothingIsACrashAndTheBikeRunsOutToRest) {
    Rig rig;
    auto* challenges = rig.player->AddComponent<challengeController>();
    rig.Step();
    GameData::Main().SetInt("levelsCompletedWithoutCrashing", 3);
    rig.state->hasFinishedLevel = true;
    challenges->levelCompleted = true;
    rig.SetContacts(false, false, true, true);
    rig.input->pumpCtrl = true;  // held after the line
    rig.SetVelocity({30, 0, 0});
    // From 60 to 30 the squared speed falls by 2700, far over the limit of 700.
    rig.state->velocityLastFrame = {60, 0, 0};  // a slam, were the run still going
    rig.state->PlayerCrashed();                 // a crash volume touching the ground
    // 200 steps last 4 s, so the bike also slows down and stands for longer than the rule against
    // riding too slowly would allow in a live run.
    rig.Step(200);
    EXPECT_FALSE(rig.state->hasCrashed);
    EXPECT_EQ(rig.controller->crashCount, 0);
    EXPECT_EQ(GameData::Main().GetInt("levelsCompletedWithoutCrashing", 0), 3);
    EXPECT_LT(glm::length(rig.body->velocity), 0.01f);
}

}  // namespace
}  // namespace dirtline::riding_test
