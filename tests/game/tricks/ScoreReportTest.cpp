/*
 * Plays one landed line and one crashed line through the score controller, then reads both back
 * from the JSON report in the order they ended.
 */
#include <nlohmann/json.hpp>

#include "ScoreFixture.h"
#include "game/tricks/ScoreReport.h"

namespace dirtline::testing {
namespace {

using ScoreReportTest = ScoreFixture;

TEST_F(ScoreReportTest, ReportsEveryScoredAndDroppedLine) {
    EXPECT_EQ(ScoreReport::Build(nullptr)["lines"].size(), 0u);
    score->StartGrind(T(6));
    score->EndGrind();
    score->SingleTrick(T(24));
    score->logFlip(T(2));
    LandAndScore();
    InAir();
    score->SingleTrick(T(29));
    bike->hasCrashed = true;
    rt.RunFrames(1);

    nlohmann::json report = ScoreReport::Build(score);
    EXPECT_EQ(report["levelScore"], score->GetLevelScore());
    EXPECT_EQ(report["highScore"], 0);
    ASSERT_EQ(report["lines"].size(), 2u);
    const nlohmann::json& scored = report["lines"][0];
    // The grind's 200 and the air segment's 4500 add up to 4700, and times 1.4 that makes 6580.
    EXPECT_EQ(scored["score"], static_cast<int>((200.0f + 4500.0f) * 1.4f));
    // Compared as a double: a float 1.4f merely widened would not equal 1.4.
    EXPECT_EQ(scored["multiplier"], 1.4);
    EXPECT_EQ(scored["dropped"], false);
    EXPECT_EQ(scored["text"], "50-50 to backflip barspin");
    ASSERT_EQ(scored["segments"].size(), 2u);
    EXPECT_EQ(scored["segments"][0]["tricks"], nlohmann::json::array({"50-50"}));
    EXPECT_EQ(scored["segments"][1]["backflips"], 1);
    EXPECT_EQ(scored["segments"][1]["tricks"], nlohmann::json::array({"Barspin"}));
    const nlohmann::json& dropped = report["lines"][1];
    EXPECT_EQ(dropped["dropped"], true);
    EXPECT_EQ(dropped["score"], 0);
    // A dropped line scores 0 but still reports the points it had gathered.
    EXPECT_EQ(dropped["points"], 2100.0);
}

}  // namespace
}  // namespace dirtline::testing
