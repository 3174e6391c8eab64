#pragma once
// One leaderboard named for each store platform, with the scores to load from it.
#include <cstdint>
#include <functional>
#include <string>

#include "game/corvid-utilities/leaderboards/CorvidLeaderboards.h"

namespace CorvidUtilities::Social::Leaderboards {

class CorvidLeaderboard {
public:
    std::string localIdentifier = "NewCorvidLeaderboard";
    std::string appleIdentifier;
    std::string googleIdentifier;
    std::string steamIdentifier;
    int32_t startIndex = 1;
    int32_t maxEntries = 10;
    TimeScope timeScope = TimeScope::AllTime;
    UserScope userScope = UserScope::Global;

    const std::string& PlatformIdentifier() const { return googleIdentifier; }
    void GetLeaderboard(CorvidLeaderboards::BoardCallback callback) const;
    void ReportScore(int64_t score, std::function<void(bool)> callback) const;
};

}  // namespace CorvidUtilities::Social::Leaderboards
