/*
 * Tests how stick, keys, spin control and bike flags become tricks, first through the static
 * lookups and then frame by frame. In the frame tests the input layer and the bike state are
 * switched off, so the test sets their values, runs frames and reads the outcome from the score
 * controller, the animation and the recorded tutorial reports. Values set by hand stay until the
 * test changes them, which is why one-frame signals are cleared after a single frame. Where a test
 * loops over cases, the cases share one runtime and have to reset what the last one left.
 */
#include <algorithm>
#include <vector>

#include "ScoreFixture.h"
#include "engine/input/InputSystem.h"

namespace dirtline::testing {
namespace {

TEST(TrickStickTest, SectorsPickTheirTricksAndEdgesFallWhereTheyShould) {
    struct Case {
        float angle;
        int plain, modified;  // 0: no sector
    };
    // The sectors are 45 degrees wide and centred on multiples of 45. An angle on an edge goes to
    // one neighbour at most: 67.5 belongs to the sector round 90 and -157.5 to the one round -135,
    // while 22.5 and -112.5 belong to none. 180 and -180 are the same direction and must give the
    // same trick.
    const std::vector<Case> cases = {
        {45.0f, 21, 22},   {90.0f, 15, 16},    {67.5f, 15, 16},     {135.0f, 18, 20},  {-135.0f, 19, 23},
        {-90.0f, 11, 12},  {-45.0f, 13, 14},   {-22.5f, 13, 14},    {180.0f, 24, 39},  {-180.0f, 24, 39},
        {157.5f, 24, 39},  {-157.5f, 19, 23},  {10.0f, 29, 34},     {-10.0f, 29, 34},  {0.0f, 29, 34},
        {22.5f, 0, 0},     {-112.5f, 0, 0},    {112.5f, 18, 20},    {-67.5f, 11, 12},
    };
    for (const Case& c : cases) {
        const Trick* plain = trickController::TrickForStick(c.angle, false);
        const Trick* modified = trickController::TrickForStick(c.angle, true);
        EXPECT_EQ(plain ? plain->id : 0, c.plain) << c.angle;
        EXPECT_EQ(modified ? modified->id : 0, c.modified) << c.angle;
    }
    // "Nothing" has no sector.
    for (float a = -180.0f; a <= 180.0f; a += 0.5f) {
        // Half-degree steps are exact in a float, so the sweep lands on the sector edges
        // themselves, where the lookup may return null.
        const Trick* t = trickController::TrickForStick(a, false);
        const Trick* m = trickController::TrickForStick(a, true);
        EXPECT_TRUE((!t || t->id != 17) && (!m || m->id != 17)) << a;
    }
}

// The looped forms follow their base trick by id: barspin is 24, so two loops give 24 + 2 - 1 = 25
// and five give 28, where the count stops however long the loop goes on. A single loop, a trick
// that does not loop (15) and a form that is already looped (25) all give id 0.
TEST(TrickStickTest, LoopedFormsByLoopCount) {
    const Trick& barspin = *TrickCatalogue::Find(24);
    EXPECT_EQ(trickController::GetLoopedTrick(barspin, 1).id, 0);
    EXPECT_EQ(trickController::GetLoopedTrick(barspin, 2).id, 25);
    EXPECT_EQ(trickController::GetLoopedTrick(barspin, 5).id, 28);
    EXPECT_EQ(trickController::GetLoopedTrick(barspin, 9).id, 28);
    EXPECT_EQ(trickController::GetLoopedTrick(*TrickCatalogue::Find(29), 3).id, 31);
    EXPECT_EQ(trickController::GetLoopedTrick(*TrickCatalogue::Find(34), 4).id, 37);
    EXPECT_EQ(trickController::GetLoopedTrick(*TrickCatalogue::Find(39), 3).id, 41);
    EXPECT_EQ(trickController::GetLoopedTrick(*TrickCatalogue::Find(15), 3).id, 0);
    EXPECT_EQ(trickController::GetLoopedTrick(*TrickCatalogue::Find(25), 3).id, 0);
}

using trickControllerTest = TrickFixture;

TEST_F(trickControllerTest, HeldLoopableTrickRepeatsAndScoresEachRepeat) {
    Airborne();
    Stick(180.0f);
    std::vector<int> shown;  // the segment's trick as it changes
    // Stops on the first frame that shows 27, so the checks below see the score before a further
    // loop can add to it. The frame limit ends the loop if the trick never gets that far.
    for (int frame = 0; frame < 400 && (shown.empty() || shown.back() != 27); ++frame) {
        rt.RunFrames(1);
        ASSERT_FALSE(score->currentSegment.tricks.empty());
        int id = score->currentSegment.tricks.back().id;
        if (shown.empty() || shown.back() != id) shown.push_back(id);
    }
    EXPECT_EQ(shown, (std::vector<int>{24, 25, 26, 27}));
    EXPECT_EQ(score->currentSegment.tricks.size(), 1u);
    // Each repeat adds its own smaller value to what the earlier ones paid, 5200 in all by the
    // fourth. As the trick is replaced and not added, the segment still holds one trick and the
    // multiplier stays at 1.
    EXPECT_FLOAT_EQ(score->currentTrickScore, 2000.0f + 1500.0f + 1000.0f + 700.0f);
    EXPECT_FLOAT_EQ(score->trickMultiplier, 1.0f);
    EXPECT_EQ(reports->ids, (std::vector<int>{24, 25, 26, 27}));
    EXPECT_TRUE(anim->IsPlaying("barspin_middle"));

    // Let go: the running loop plays out, then the end clip, then the trick is over.
    StickAtRest();
    // Up for one frame only, as a release is an event; the input layer is off and would not clear
    // it.
    input->joystickReleasedThisFrame = true;
    rt.RunFrames(1);
    input->joystickReleasedThisFrame = false;
    EXPECT_TRUE(bike->isTricking);
    for (int frame = 0; frame < 60 && !anim->IsPlaying("barspin_end"); ++frame) rt.RunFrames(1);
    EXPECT_TRUE(anim->IsPlaying("barspin_end"));
    // The loop that plays out after the release must not count as another repeat.
    EXPECT_EQ(score->currentSegment.tricks.back().id, 27);
    rt.RunFrames(30);
    EXPECT_FALSE(bike->isTricking);
    EXPECT_EQ(tricks->numTrickLoops, 1);
}

// Straight right is a direction like any other: held there, the tailwhip starts and loops.
TEST_F(trickControllerTest, TheStickHeldStraightRightDoesAndRepeatsATailwhip) {
    Airborne();
    // A stick held right and a stick at rest both have the angle 0. Only trickStickOut tells them
    // apart, so a check for a nonzero angle would lose this direction.
    Stick(0.0f);
    rt.RunFrames(1);
    EXPECT_EQ(tricks->currentTrick.id, 29);
    EXPECT_TRUE(bike->isTricking);
    rt.RunFrames(40);
    const int looped = score->currentSegment.tricks.back().id;
    EXPECT_GE(looped, 30) << "held, it loops into a double and on";
    StickAtRest();
    input->joystickReleasedThisFrame = true;
    rt.RunFrames(1);
    input->joystickReleasedThisFrame = false;
    rt.RunFrames(90);
    EXPECT_FALSE(bike->isTricking) << "at rest, it ends";
    EXPECT_EQ(score->currentSegment.tricks.back().id, looped);
}

TEST_F(trickControllerTest, HeldTrickScoresUntilItsEndClipBegins) {
    struct Case {
        int holdFrames;  // frames the stick stays up
        float minHeld, maxHeld;
    };
    // Released during the start clip, the start clip still plays out (about 0.27 s); held for
    // a second, it lasts the second.
    for (const Case& c : {Case{1, 0.26f, 0.31f}, Case{60, 0.99f, 1.04f}}) {
        SCOPED_TRACE(c.holdFrames);
        // Both resets are needed between the cases: the formula below expects the first table at
        // its full 2000, and a table remembered from the last case would reduce it.
        score->Reset();
        tricks->Reset();
        Airborne();
        Stick(90.0f);
        rt.RunFrames(c.holdFrames);
        StickAtRest();
        int frames = 0;
        while (!anim->IsPlaying("table_end") && frames++ < 120) rt.RunFrames(1);
        ASSERT_TRUE(anim->IsPlaying("table_end"));
        EXPECT_FALSE(score->trickInProgress);
        // A table pays 2000 at once and 2000 for each second held, so taking off the first and
        // dividing by the second gives the seconds. A table held for one second has 4000 points,
        // which gives 1.
        const float held = (score->currentTrickScore - 2000.0f) / 2000.0f;
        EXPECT_GE(held, c.minHeld);
        EXPECT_LE(held, c.maxHeld);
        // Scoring ends where the end clip begins, but the rider is still busy until that clip is
        // over.
        EXPECT_TRUE(bike->isTricking);
        rt.RunFrames(20);
        EXPECT_FALSE(bike->isTricking);
        // The stick pushed again starts a second table, reduced for the repeat.
        Stick(90.0f);
        rt.RunFrames(1);
        // The second table in the line is worth 2000 / 1.1, cut to 1818.
        EXPECT_EQ(score->currentTrickValue, static_cast<int>(2000 / 1.1f));
        ASSERT_EQ(score->currentSegment.tricks.size(), 2u);
        StickAtRest();
        rt.RunFrames(60);
    }
}

TEST_F(trickControllerTest, KeyboardKeysStandInForTheStick) {
    struct Case {
        std::vector<const char*> keys;
        int trick;
    };
    auto& inputs = rt.Service<engine::InputSystem>();
    // The last two cases settle which key wins when two are down: A over C, and S over A, whatever
    // the order they were pressed in.
    for (const Case& c : {Case{{"s"}, 15}, Case{{"a"}, 21}, Case{{"v"}, 29}, Case{{"c"}, 24}, Case{{"c", "a"}, 21},
                          Case{{"a", "s"}, 15}}) {
        score->Reset();
        tricks->Reset();
        bike->isTricking = false;
        Airborne();
        for (const char* k : c.keys) inputs.Inject(engine::InputEvent::Key(k, true));
        rt.RunFrames(1);
        EXPECT_EQ(tricks->currentTrick.id, c.trick) << c.keys.front();
        for (const char* k : c.keys) inputs.Inject(engine::InputEvent::Key(k, false));
        // Long enough for the trick to play to its end, so the next case starts with the rider
        // free.
        rt.RunFrames(80);
        EXPECT_FALSE(bike->isTricking);
    }
}

TEST_F(trickControllerTest, SpinTurnsAreLoggedOncePerTurnAndScoredForTheirTime) {
    Airborne();
    input->spinCtrl = 1.0f;
    rt.RunFrames(1);
    EXPECT_TRUE(bike->isSpinning);
    EXPECT_TRUE(bike->hasSpun);
    EXPECT_GT(Yaw(), 0.5f);
    EXPECT_LT(Yaw(), 10.0f);
    bool crashWindowSeen = false;
    for (int frame = 0; frame < 200 && score->currentSegment.numSpins == 0; ++frame) {
        rt.RunFrames(1);
        // Turned well away from straight, between 35 and 325 degrees, a landing should count as a
        // crash. It is enough that the flag is seen once in that range.
        if (Yaw() > 35.0f && Yaw() < 325.0f) crashWindowSeen = crashWindowSeen || bike->shouldCrashSpin;
    }
    ASSERT_EQ(score->currentSegment.numSpins, 1);
    EXPECT_TRUE(crashWindowSeen);
    EXPECT_TRUE(tricks->spunOver90);
    // The turn is reported once, though the bike keeps spinning over many frames.
    EXPECT_EQ(std::count(reports->ids.begin(), reports->ids.end(), 1), 1);
    EXPECT_TRUE(score->spinInProgress);

    // Released past the quarter turn, the bike turns on and stops near straight.
    input->spinCtrl = 0.0f;
    int frames = 0;
    while (bike->isSpinning && frames++ < 300) rt.RunFrames(1);
    ASSERT_FALSE(bike->isSpinning);
    // Yaw wraps at 360, so near straight means just below 360 or just above 0.
    EXPECT_TRUE(Yaw() > 350.0f || Yaw() < 10.0f) << Yaw();
    EXPECT_FLOAT_EQ(bike->spinSpeed, 0.0f);
    rt.RunFrames(2);  // the physics step closes the turn
    EXPECT_FALSE(score->spinInProgress);
    EXPECT_FALSE(tricks->spinLogged);
    EXPECT_GT(score->currentTrickScore, 0.2f * 3300.0f);
    EXPECT_EQ(score->currentSegment.numSpins, 1);
    // Not spinning, it settles back to straight.
    rt.RunFrames(60);
    EXPECT_TRUE(Yaw() < 0.6f || Yaw() > 359.4f) << Yaw();
}

TEST_F(trickControllerTest, SpinStartsOnlyClearOfGrindsUnlessGlitchModeAndOppositeSpinTurnsBack) {
    struct Case {
        bool pegsClear, glitch, oppo;
        bool spins;
    };
    for (const Case& c : {Case{true, false, false, true}, Case{false, false, false, false}, Case{false, true, false, true},
                          Case{true, false, true, true}}) {
        SCOPED_TRACE(::testing::Message() << c.pegsClear << c.glitch << c.oppo);
        // Back to straight (glm takes w first, so this is no rotation), because the yaw checks
        // below measure from 0 and the cases share one rider.
        rider->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        bike->isSpinning = false;
        bike->spinSpeed = 0.0f;
        tricks->Reset();
        Airborne();
        bike->fpInAir = bike->bpInAir = c.pegsClear;
        tricks->glitchModeEnabled = c.glitch;
        bike->oppoSpinEnabled = c.oppo;
        input->spinCtrl = 1.0f;
        rt.RunFrames(3);
        EXPECT_EQ(bike->isSpinning, c.spins);
        if (!c.spins) {
            // With the pegs not clear the control still builds up speed, 70 a second: three frames
            // make 3 * 70 / 60 = 3.5, and the bike does not turn.
            EXPECT_NEAR(bike->spinSpeed, 3 * 70.0f / 60.0f, 0.01f);  // only charged
            EXPECT_NEAR(Yaw(), 0.0f, 1e-3f);
        } else if (c.oppo) {
            // Turning the other way from 0 wraps to just under 360.
            EXPECT_GT(Yaw(), 340.0f);
        } else {
            EXPECT_LT(Yaw(), 20.0f);
            EXPECT_GT(Yaw(), 5.0f);
        }
        input->spinCtrl = 0.0f;
        bike->isSpinning = false;
    }
}

TEST_F(trickControllerTest, ManualsAndGrindsAreReportedAndClosed) {
    Land();
    bike->fwInAir = true;
    bike->isManualling = true;
    rt.RunFrames(1);
    EXPECT_TRUE(tricks->manualStarted);
    ASSERT_EQ(score->currentSegment.tricks.size(), 1u);
    EXPECT_EQ(score->currentSegment.tricks[0].id, 9);
    rt.RunFrames(60);
    // The bike state ends the manual: it pays the held time and clears its flag.
    tricks->ScoreManual();
    bike->isManualling = false;
    rt.RunFrames(1);
    EXPECT_FALSE(tricks->manualStarted);
    // A manual pays 150 at its start and 1500 a second: 61 frames give 150 + 1525 = 1675.
    EXPECT_NEAR(score->currentTrickScore, 150.0f + 1500.0f * 61.0f / 60.0f, 1.0f);

    InAir();
    bike->bpInAir = bike->fpInAir = false;
    bike->isPegging = true;
    rt.RunFrames(1);
    EXPECT_TRUE(tricks->peggerStarted);
    EXPECT_EQ(score->currentSegment.tricks.back().id, 6);
    rt.RunFrames(30);
    // A grind needs no call of its own to end; the controller closes it on the next frame, once
    // the flag is down.
    bike->isPegging = false;
    rt.RunFrames(1);
    EXPECT_FALSE(tricks->peggerStarted);
    EXPECT_FALSE(score->trickInProgress);
    EXPECT_EQ(reports->ids, (std::vector<int>{9, 6}));
}

TEST_F(trickControllerTest, ManualCutShortByAnAirTrickOrAGrindIsPaidAtItsOwnRate) {
    // Manual for a second, hop (the manual pauses), then a table in the air.
    Land();
    bike->fwInAir = true;
    bike->isManualling = true;
    rt.RunFrames(61);
    Airborne();
    bike->manualPaused = true;
    rt.RunFrames(3);
    // Worked out before the table starts, while the timer is still the manual's; it ran on through
    // the hop. At 64 frames this comes to about 1750.
    const float manualPaid = 150.0f + 1500.0f * score->trickTimer;
    Stick(90.0f);
    rt.RunFrames(1);
    EXPECT_FALSE(bike->isManualling);
    EXPECT_FALSE(bike->manualPaused);
    EXPECT_EQ(score->currentTrickValue, 2000);
    // The manual's time has to be paid at 1500 a second before the table's value of 2000 takes
    // over; paid afterwards, the same time would earn the table's rate.
    EXPECT_NEAR(score->currentTrickScore, manualPaid + 2000.0f, 1.0f);
    EXPECT_NEAR(score->trickTimer, 1.0f / 60.0f, 1e-4f);  // the table's own time only
    StickAtRest();
    rt.RunFrames(60);

    // Manual for a second, hop, then onto a rail before the manual has timed out.
    score->Reset();
    tricks->Reset();
    bike->isTricking = false;
    Land();
    bike->fwInAir = true;
    bike->isManualling = true;
    rt.RunFrames(61);
    InAir();
    bike->manualPaused = true;
    rt.RunFrames(3);
    const float manualPaid2 = 150.0f + 1500.0f * score->trickTimer;
    bike->fpInAir = bike->bpInAir = false;
    bike->isPegging = true;
    rt.RunFrames(1);
    EXPECT_TRUE(tricks->peggerStarted);
    EXPECT_FALSE(bike->isManualling);
    // The grind adds 200 at its start, on top of the manual's pay.
    EXPECT_NEAR(score->currentTrickScore, manualPaid2 + 200.0f, 1.0f);
    // The bike state's manual time-out comes while grinding: the grind keeps its value.
    rt.RunFrames(20);
    // Arrives when the manual is already paid and closed, so it must neither pay again nor touch
    // the grind.
    tricks->ScoreManual();
    rt.RunFrames(40);
    EXPECT_TRUE(score->trickInProgress);
    EXPECT_EQ(score->currentTrickValue, 2000);
    // 1 + 20 + 40 frames without a break: the late call did not restart the timer.
    EXPECT_NEAR(score->trickTimer, 61.0f / 60.0f, 1e-3f);
}

TEST_F(trickControllerTest, ACrashDropsTheLineOnceAndStopsTrickControl) {
    Airborne();
    Stick(-90.0f);
    rt.RunFrames(1);
    EXPECT_EQ(tricks->currentTrick.id, 11);
    bike->hasCrashed = true;
    rt.RunFrames(3);
    EXPECT_TRUE(tricks->crashLogged);
    // The flag stays up for three frames, but crashLogged lets the line be dropped only once.
    ASSERT_EQ(score->lineHistory.size(), 1u);
    EXPECT_TRUE(score->lineHistory[0].dropped);
    EXPECT_EQ(score->lineHistory[0].text, " turndown");
    EXPECT_EQ(score->GetLevelScore(), 0);
    // Crashed, the stick starts nothing and the spin control turns nothing.
    bike->isTricking = false;
    Stick(45.0f);
    input->spinCtrl = 1.0f;
    rt.RunFrames(2);
    EXPECT_EQ(tricks->currentTrick.id, 11);
    EXPECT_FALSE(bike->isSpinning);
    bike->hasCrashed = false;
    StickAtRest();
    input->spinCtrl = 0.0f;
    rt.RunFrames(1);
    EXPECT_FALSE(tricks->crashLogged);
}

}  // namespace
}  // namespace dirtline::testing
