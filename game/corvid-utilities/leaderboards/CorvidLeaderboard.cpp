/*
 * Forwards to the static CorvidLeaderboards calls with this board's stored identifier, and for a
 * load also its range and scopes: with the defaults, 10 entries starting at rank 1.
 */
#include "game/corvid-utilities/leaderboards/CorvidLeaderboard.h"

namespace CorvidUtilities::Social::Leaderboards {

void CorvidLeaderboard::GetLeaderboard(CorvidLeaderboards::BoardCallback callback) const {
    CorvidLeaderboards::GetLeaderboard(PlatformIdentifier(), std::move(callback), Range{startIndex, maxEntries}, userScope,
                                       timeScope);
}

void CorvidLeaderboard::ReportScore(int64_t score, std::function<void(bool)> callback) const {
    CorvidLeaderboards::ReportScore(score, PlatformIdentifier(), std::move(callback));
}

}  // namespace CorvidUtilities::Social::Leaderboards
