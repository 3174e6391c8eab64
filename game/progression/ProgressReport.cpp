/*
 * Gathers a run's progress into one JSON object. The total is the manager's own count, without the
 * unsaved challenges that the controller's method of the same name adds.
 */
#include "game/progression/ProgressReport.h"

#include <nlohmann/json.hpp>

#include "game/progression/GameManager.h"
#include "game/progression/challengeController.h"

namespace dirtline {

nlohmann::json ProgressReport::Build(GameManager* manager, const challengeController* challenges) {
    nlohmann::json progress = nlohmann::json::object();
    progress["total"] = manager ? manager->CalculateNoCompletedChallenges() : 0;
    // The empty array and the null go in first, so a report made without a controller still has
    // all three keys.
    progress["metThisRun"] = nlohmann::json::array();
    progress["unlock"] = nullptr;
    if (challenges) {
        for (const std::string& key : challenges->metThisRun) progress["metThisRun"].push_back(key);
        if (const auto& unlock = challenges->grantedUnlock) {
            progress["unlock"] = {{"unlockName", unlock->unlockName},
                                  {"challengesRequired", unlock->challengesRequired},
                                  {"notificationTitle", unlock->notificationTitle},
                                  {"notificationDescription", unlock->notificationDescription}};
        }
    }
    return progress;
}

}  // namespace dirtline
