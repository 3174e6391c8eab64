#pragma once
// A leaderboard as the client loads it: what was asked for and the scores that came back.
#include <string>
#include <vector>

#include "engine/services/GameServicesStore.h"
#include "game/corvid-utilities/leaderboards/LeaderboardScopes.h"

namespace CorvidUtilities::Social::Leaderboards {

struct CorvidLeaderboardData {
    std::string id;
    UserScope userScope = UserScope::Global;
    TimeScope timeScope = TimeScope::AllTime;
    Range range;
    bool loading = false;
    std::vector<engine::LeaderboardScore> scores;
    std::optional<engine::LeaderboardScore> localUserScore;
    unsigned maxRange = 0;  // entries on the board for the scopes
};

}  // namespace CorvidUtilities::Social::Leaderboards
