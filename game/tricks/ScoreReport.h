#pragma once
// The "score" part of a run report: the level score, the level's saved high score, and every
// line that ended in the scene, scored or dropped, with its points, multiplier, segments and
// words.
#include <nlohmann/json_fwd.hpp>

namespace dirtline {

class ScoreController;

class ScoreReport {
public:
    // A run with no score controller (outside a level) reports a zero score and no lines.
    static nlohmann::json Build(const ScoreController* score);
};

}  // namespace dirtline
