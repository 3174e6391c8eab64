/*
 * Drives a score controller through whole lines of tricks and checks what reaches the level score.
 * Tricks add to a running score and raise a multiplier; once both wheels are down or the level is
 * finished, their product is added to the level score, while a crash drops the line. The tests
 * call the trick methods themselves, set the bike's flags by hand or through the fixture, then run
 * frames, because held tricks earn by time and the line end is spread over two frames. Reset
 * separates scenarios inside a test but keeps the line history.
 */
#include <functional>
#include <string>
#include <vector>

#include "ScoreFixture.h"

namespace dirtline::testing {
namespace {

using ScoreControllerTest = ScoreFixture;

// One line ridden with trick events, with the points it should add to the level score and
// how many segments it forms.
struct LineCase {
    const char* name;
    // Runs between InAir and LandAndScore. It must leave the line in progress and close any timed
    // trick it starts.
    std::function<void(ScoreController&, engine::Runtime&)> ride;
    float points;      // before the multiplier
    float multiplier;
    int segments;
};

TEST_F(ScoreControllerTest, LinesScoreTheirPointsTimesTheMultiplier) {
    const std::vector<LineCase> cases = {
        {"single named trick", [](ScoreController& s, engine::Runtime&) { s.SingleTrick(T(24)); }, 2000.0f, 1.0f, 1},
        {"two tricks in one segment",
         [](ScoreController& s, engine::Runtime&) {
             s.SingleTrick(T(24));
             s.logFlip(T(2));
         },
         4500.0f, 1.2f, 1},
        {"a spin turn of 0.6 s and a front flip",
         [](ScoreController& s, engine::Runtime& rt) {
             s.StartSpin(T(1));
             rt.RunFrames(36);  // 0.6 s at 60 frames a second
             s.EndSpin();
             s.logFlip(T(3));
         },
         0.6f * 3300.0f + 4000.0f, 1.2f, 1},
        {"a held table for half a second",
         [](ScoreController& s, engine::Runtime& rt) {
             // A held trick pays its value at once and then the same value per second: 2000 + 2000
             // * 0.5 = 3000.
             s.StartHoldableTrick(T(15));
             rt.RunFrames(30);
             s.EndHoldableTrick();
         },
         3000.0f, 1.0f, 1},
        {"a barspin looped to quad counts once for the multiplier",
         [](ScoreController& s, engine::Runtime&) {
             // Each replacement changes the trick already in the line instead of adding an
             // element, so the multiplier stays at 1.0.
             s.SingleTrick(T(24));
             s.ReplaceLoopableTrick(T(25));
             s.ReplaceLoopableTrick(T(26));
             s.ReplaceLoopableTrick(T(27));
         },
         5200.0f, 1.0f, 1},
        {"grind, then air, then manual are three segments",
         [](ScoreController& s, engine::Runtime& rt) {
             // The grind pays 200 at its start and 2000 a second, the manual 150 and 1500 a
             // second. Three elements make the multiplier 1 + 2 * 0.2 = 1.4.
             s.StartGrind(T(6));
             rt.RunFrames(60);
             s.EndGrind();
             s.SingleTrick(T(29));
             s.StartManual(T(9));
             rt.RunFrames(60);
             s.EndManual();
         },
         200.0f + 2000.0f + 2100.0f + 150.0f + 1500.0f, 1.4f, 3},
        {"the multiplier grows by 0.2 for every element after the first",
         [](ScoreController& s, engine::Runtime&) {
             // Five elements give 1 + 4 * 0.2 = 1.8. The repeated flip still counts as an element,
             // though its points are divided by 1.1.
             s.logFlip(T(2));
             s.logFlip(T(2));
             s.logFlip(T(3));
             s.SingleTrick(T(24));
             s.SingleTrick(T(29));
         },
         2500.0f + 2500.0f / 1.1f + 4000.0f + 2000.0f + 2100.0f, 1.8f, 1},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset also clears the count of used tricks and the level score. Without it, a trick from
        // an earlier case would be reduced here and the old points would be in the total.
        score->Reset();
        InAir();
        c.ride(*score, rt);
        ASSERT_TRUE(score->lineInProgress);
        EXPECT_NEAR(score->currentTrickScore, c.points, 2.0f);
        EXPECT_NEAR(score->trickMultiplier, c.multiplier, 1e-4f);
        LandAndScore();
        EXPECT_NEAR(score->GetLevelScore(), c.points * c.multiplier, 3.0f);
        ASSERT_FALSE(score->lineHistory.empty());
        const ScoreController::LineRecord& line = score->lineHistory.back();
        EXPECT_FALSE(line.dropped);
        EXPECT_EQ(line.score, score->GetLevelScore());
        EXPECT_EQ(static_cast<int>(line.segments.size()), c.segments);
        // Scoring must leave nothing behind, or the next line would start with this one's points
        // or multiplier.
        EXPECT_FLOAT_EQ(score->trickMultiplier, 1.0f);
        EXPECT_FLOAT_EQ(score->currentTrickScore, 0.0f);
        EXPECT_TRUE(score->currentTrick.empty());
        EXPECT_FALSE(score->currentSegment.isPopulated);
    }
}

TEST_F(ScoreControllerTest, RepeatedAirTricksAreReducedButGrindsAndManualsAreNot) {
    score->SingleTrick(T(24));
    score->SingleTrick(T(24));
    score->SingleTrick(T(24));
    // The divisor grows by 0.1 with each use: 2000 + 1818.18 + 1666.67 = 5484.85. The 1.3 checked
    // next is the divisor a fourth use would get.
    EXPECT_NEAR(score->currentTrickScore, 2000.0f + 2000.0f / 1.1f + 2000.0f / 1.2f, 0.01f);
    EXPECT_FLOAT_EQ(score->TrickPointReduction(T(24)), 1.3f);
    // The reduction of a held trick is truncated into its points per second.
    score->Reset();
    // No frame runs between these calls, so only the amounts paid at the start count: 1900, then
    // the reduced 1727.
    score->StartHoldableTrick(T(13));
    score->EndHoldableTrick();
    score->StartHoldableTrick(T(13));
    EXPECT_EQ(score->currentTrickValue, 1727);  // (int)(1900 / 1.1)
    EXPECT_NEAR(score->currentTrickScore, 1900.0f + 1727.0f, 0.01f);
    // Two-second manuals pay the same each time.
    for (int i = 0; i < 2; ++i) {
        score->Reset();
        // Set after Reset, which would clear it. Four earlier uses would divide an air trick by
        // 1.4, but the manual must still pay 150 + 2 * 1500 = 3150.
        if (i == 1) score->trickRegister[9] = 4;
        score->StartManual(T(9));
        rt.RunFrames(120);
        score->EndManual();
        EXPECT_NEAR(score->currentTrickScore, 3150.0f, 2.0f);
    }
    // Looped forms are never registered, so only the base trick's repeats reduce a family.
    score->Reset();
    score->SingleTrick(T(24));
    score->ReplaceLoopableTrick(T(25));
    EXPECT_EQ(score->trickRegister[24], 1);
    EXPECT_EQ(score->trickRegister[25], 0);
}

TEST_F(ScoreControllerTest, ALineEndsOneFrameAfterBothWheelsAreDown) {
    score->SingleTrick(T(15));
    Land();
    rt.RunFrames(1);  // the frame the wheels touch: the line end begins
    EXPECT_FALSE(score->lineInProgress);
    EXPECT_EQ(score->GetLevelScore(), 0);
    // The segment has to outlive the first frame, since the points are only added in the second.
    EXPECT_TRUE(score->currentSegment.isPopulated);
    rt.RunFrames(1);  // scored at the end of the next frame
    EXPECT_EQ(score->GetLevelScore(), 2000);
    EXPECT_EQ(levelLabel->text, "2000");
    // One wheel down keeps the line going.
    score->SingleTrick(T(24));
    bike->fwInAir = true;
    rt.RunFrames(5);
    EXPECT_TRUE(score->lineInProgress);
    EXPECT_EQ(score->GetLevelScore(), 2000);
}

TEST_F(ScoreControllerTest, ACrashBeforeTheLineEndsDropsIt) {
    // Crash in the air: the line goes at once and the level score does not move.
    score->SingleTrick(T(24));
    score->logFlip(T(2));
    bike->hasCrashed = true;
    rt.RunFrames(1);
    EXPECT_FALSE(score->lineInProgress);
    EXPECT_EQ(score->GetLevelScore(), 0);
    EXPECT_TRUE(score->currentTrick.empty());
    EXPECT_FALSE(score->currentSegment.isPopulated);
    ASSERT_EQ(score->lineHistory.size(), 1u);
    EXPECT_TRUE(score->lineHistory[0].dropped);
    // The history keeps the points before the multiplier: 2000 + 2500, not that sum times 1.2.
    EXPECT_NEAR(score->lineHistory[0].points, 4500.0f, 0.01f);

    // Crash in the frame between landing and scoring.
    score->Reset();
    bike->hasCrashed = false;
    score->SingleTrick(T(15));
    Land();
    rt.RunFrames(1);
    // The line end has begun but nothing is scored yet, so a crash set here must still win over
    // the pending score.
    bike->hasCrashed = true;
    rt.RunFrames(3);
    EXPECT_EQ(score->GetLevelScore(), 0);
    ASSERT_EQ(score->lineHistory.size(), 2u);
    EXPECT_TRUE(score->lineHistory[1].dropped);
}

TEST_F(ScoreControllerTest, ManualStillHeldWhenTheLineEndsIsClosedIntoIt) {
    Land();
    rt.RunFrames(1);
    bike->bwInAir = false;
    bike->fwInAir = true;
    score->StartManual(T(9));
    bike->isManualling = true;
    rt.RunFrames(60);
    // The front wheel comes down while the manual flag is still set.
    bike->fwInAir = false;
    rt.RunFrames(2);
    // Nothing calls EndManual, so the line end has to close the manual. The integer sum is 150 +
    // 1525 = 1675, and the tolerance of 30 is just over one frame's 25 points.
    EXPECT_NEAR(score->GetLevelScore(), 150 + 1500 * 61 / 60, 30);
}

TEST_F(ScoreControllerTest, ScoreLabelShowsTheRunningValueAndClearsASecondAfterTheLine) {
    score->StartHoldableTrick(T(15));
    rt.RunFrames(30);
    // stoi reads the leading number and stops at a space, so a multiplier after it would not
    // matter.
    EXPECT_NEAR(std::stoi(scoreLabel->text), 3000, 20);
    score->EndHoldableTrick();
    score->SingleTrick(T(24));
    EXPECT_EQ(scoreLabel->text.substr(scoreLabel->text.find(' ')), " x1.2");
    LandAndScore();
    EXPECT_TRUE(score->clearTrickScoreWithDelayRunning);
    EXPECT_FALSE(scoreLabel->text.empty());
    // The clear waits one second, 60 frames, and the extra frame lets it take effect.
    rt.RunFrames(61);
    EXPECT_TRUE(scoreLabel->text.empty());
    EXPECT_FALSE(score->clearTrickScoreWithDelayRunning);
    // A trick done while the clear is pending cancels it.
    InAir();
    score->SingleTrick(T(29));
    LandAndScore();
    rt.RunFrames(30);
    InAir();
    score->SingleTrick(T(34));
    // With the 30 frames before it this makes 90, past the one-second delay, so a clear that was
    // not cancelled would have emptied the label by now.
    rt.RunFrames(60);
    EXPECT_EQ(scoreLabel->text, "2400");
}

TEST_F(ScoreControllerTest, FinishingTheLevelEndsTheLineInTheAir) {
    score->SingleTrick(T(24));
    // The wheels never touch down here; finishing takes the same two frames as landing, one to
    // begin the line end and one to score.
    bike->hasFinishedLevel = true;
    rt.RunFrames(2);
    EXPECT_EQ(score->GetLevelScore(), 2000);
}

TEST_F(ScoreControllerTest, RestartDuringALineStartsTheNextLineClean) {
    score->SingleTrick(T(24));
    // The grind is left open on purpose: Reset has to drop a running timed trick as well as the
    // finished one, or the next line would have more than one segment.
    score->StartGrind(T(6));
    score->Reset();
    EXPECT_FALSE(score->lineInProgress);
    EXPECT_TRUE(score->currentTrick.empty());
    EXPECT_FALSE(score->currentSegment.isPopulated);
    EXPECT_EQ(score->trickRegister[24], 0);
    score->SingleTrick(T(29));
    EXPECT_FLOAT_EQ(score->trickMultiplier, 1.0f);
    LandAndScore();
    ASSERT_FALSE(score->lineHistory.empty());
    EXPECT_EQ(score->lineHistory.back().segments.size(), 1u);
    EXPECT_EQ(score->GetLevelScore(), 2100);
}

TEST_F(ScoreControllerTest, HighScoreIsSavedOnlyWhenBeatenWithoutGlitchModeOrAdvancedGrinds) {
    std::vector<std::string> messages;
    std::vector<int> reported;
    score->topTextTweenIn = [&](const std::string& text, float) { messages.push_back(text); };
    score->reportLeaderboardScore = [&](int s, const std::string&) { reported.push_back(s); };
    score->levelNumber = "starter_1";
    score->previousHighScore = 1000;
    score->currentLevelScore = 900;
    score->SaveHighScore();
    EXPECT_TRUE(messages.empty());
    score->currentLevelScore = 5000;
    // Each mode is switched on alone and off again before the next save, so a refusal has just one
    // possible cause.
    GameData::Main().SetInt("glitchModeEnabled", 1);
    score->SaveHighScore();
    GameData::Main().SetInt("glitchModeEnabled", 0);
    GameData::Main().SetInt("advancedGrindsEnabled", 1);
    score->SaveHighScore();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(GameData::Main().GetInt("Levelstarter_1_highScore", 0), 0);
    GameData::Main().SetInt("advancedGrindsEnabled", 0);
    score->SaveHighScore();
    EXPECT_EQ(GameData::Main().GetInt("Levelstarter_1_highScore", 0), 5000);
    EXPECT_EQ(score->previousHighScore, 5000);
    // Four saves were tried, and comparing with one-element lists proves that only the last one
    // announced and reported a score.
    EXPECT_EQ(messages, std::vector<std::string>{"New high score!"});
    EXPECT_EQ(reported, std::vector<int>{5000});
}

}  // namespace
}  // namespace dirtline::testing
