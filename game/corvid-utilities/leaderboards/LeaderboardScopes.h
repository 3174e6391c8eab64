#pragma once
// Which scores a leaderboard load covers: a span of time, everybody or friends, a rank range.
namespace CorvidUtilities::Social::Leaderboards {

enum class TimeScope { Today = 0, Week = 1, AllTime = 2 };
enum class UserScope { Global = 0, FriendsOnly = 1 };

struct Range {
    int from = 1;    // first rank
    int count = 10;  // number of ranks
};

}  // namespace CorvidUtilities::Social::Leaderboards
