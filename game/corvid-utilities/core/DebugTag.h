#pragma once
// The categories of the library's diagnostic log lines.
namespace CorvidUtilities::Core {

enum class DebugTag {
    Analytics = 0,
    Ads = 1,
    Store = 2,
    Verification = 3,
    PostProcessing = 4,
    GDPR = 5,
    Social = 6,
    Achievements = 7,
    Leaderboards = 8,
    Review = 9,
    CloudSave = 10,
    PlayGames = 11,
    GameCenter = 12,
};

}  // namespace CorvidUtilities::Core
