/*
 * Turns the score controller's state into JSON by reading it without changing it. Build fills the
 * totals, then walks lineHistory in order and hands each segment to the local helper.
 */
#include "game/tricks/ScoreReport.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "game/tricks/ScoreController.h"

namespace dirtline {

namespace {

nlohmann::json Segment(const TrickSegment& segment) {
    // Starting from an explicit array makes a segment of flips alone report [] instead of null.
    nlohmann::json tricks = nlohmann::json::array();
    for (const Trick& t : segment.tricks) tricks.push_back(t.trickName);
    return {{"frontflips", segment.numFrontflips},
            {"backflips", segment.numBackflips},
            {"spins", segment.numSpins},
            {"tricks", std::move(tricks)}};
}

}  // namespace

nlohmann::json ScoreReport::Build(const ScoreController* score) {
    // The defaults are set first, so a null controller still yields all three keys.
    nlohmann::json report = {{"levelScore", 0}, {"highScore", 0}, {"lines", nlohmann::json::array()}};
    if (!score) return report;
    report["levelScore"] = score->currentLevelScore;
    report["highScore"] = score->previousHighScore;
    for (const ScoreController::LineRecord& line : score->lineHistory) {
        nlohmann::json segments = nlohmann::json::array();
        for (const TrickSegment& s : line.segments) segments.push_back(Segment(s));
        // Points are rounded to two decimals and the multiplier to one, after widening to double.
        // This hides float residue: two steps of 0.2f report as 1.4.
        report["lines"].push_back({{"score", line.score},
                                   {"points", std::round(static_cast<double>(line.points) * 100.0) / 100.0},
                                   {"multiplier", std::round(static_cast<double>(line.multiplier) * 10.0) / 10.0},
                                   {"dropped", line.dropped},
                                   {"run", line.run},
                                   {"text", line.text},
                                   {"segments", std::move(segments)}});
    }
    return report;
}

}  // namespace dirtline
