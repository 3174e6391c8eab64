#pragma once
// The "progress" part of a run report: the completed-challenge total, the challenges met in
// this run (by storage key) and the unlock granted at the level's end, or null.
#include <nlohmann/json_fwd.hpp>

namespace dirtline {

class GameManager;
class challengeController;

class ProgressReport {
public:
    // Either component may be missing (a run outside a level has no challenge controller).
    static nlohmann::json Build(GameManager* manager, const challengeController* challenges);
};

}  // namespace dirtline
