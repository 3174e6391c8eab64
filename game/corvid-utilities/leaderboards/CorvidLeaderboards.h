#pragma once
// Leaderboards: report a score, open the service's screens, load scores and the players who
// made them. Every operation first makes sure the player is signed in: the screens through an
// interactive sign-in, the rest silently; an operation held up by sign-in runs again from the
// start once it succeeds.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/GameServicesStore.h"
#include "game/corvid-utilities/leaderboards/CorvidLeaderboardData.h"
#include "game/corvid-utilities/social/CorvidSocialImplementation.h"

namespace CorvidUtilities::Social::Leaderboards {

class CorvidLeaderboards {
public:
    using BoardCallback = std::function<void(std::shared_ptr<CorvidLeaderboardData>,
                                             std::optional<std::vector<CorvidUserProfile>>)>;

    // The load in progress, if any; one at a time.
    static inline std::shared_ptr<CorvidLeaderboardData> _loadingLeaderboard;

    // The client's span for a time scope: today 1, this week 2, all time 3.
    static engine::LeaderboardTimeSpan ToTimeSpan(TimeScope scope) {
        return static_cast<engine::LeaderboardTimeSpan>(static_cast<int>(scope) + 1);
    }

    // Every board; callback(true) once the screen was asked for.
    static void ShowLeaderboardUI(std::function<void(bool)> callback);
    // One board for a client span; callback gets the screen's outcome (NotAuthorized when
    // sign-in fails).
    static void ShowLeaderboardUI(const std::string& leaderboardId, engine::LeaderboardTimeSpan timeSpan,
                                  std::function<void(engine::GameServicesUIStatus)> callback);
    static void ShowLeaderboardUI(const std::string& leaderboardId, TimeScope timeScope,
                                  std::function<void(bool)> callback);
    // The service's answer is not passed on: callback(false) comes only when sign-in fails.
    static void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> callback);
    // Ignored (no callback) while another load is in progress.
    static void GetLeaderboard(const std::string& leaderboardId, BoardCallback callback, Range range,
                               UserScope userScope, TimeScope timeScope);
    static void LoadUsers(const std::vector<std::string>& userIds,
                          std::function<void(std::vector<CorvidUserProfile>)> callback);
    static void LoadPlayerCenteredScores(const std::string& leaderboardId, int rowCount,
                                         engine::LeaderboardTimeSpan timeSpan,
                                         std::function<void(std::vector<engine::LeaderboardScore>)> callback);
};

}  // namespace CorvidUtilities::Social::Leaderboards
