#pragma once
// Leaderboards on the device's game services: each player's best score per board for the day,
// the week and all time, ranked (equal scores share a rank), public or among friends, and the
// leaderboard screens.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/GameServicesTypes.h"

namespace engine {

class GameServicesStore;

class GameServicesLeaderboards {
public:
    explicit GameServicesLeaderboards(GameServicesStore& store) : store_(store) {}
    GameServicesLeaderboards(const GameServicesLeaderboards&) = delete;
    GameServicesLeaderboards& operator=(const GameServicesLeaderboards&) = delete;

    // Keeps the player's best score of each span (higher is better); done(Success) also when
    // the score did not beat the best.
    void SubmitScore(const std::string& leaderboardId, int64_t score, std::function<void(GameServicesStatus)> done = {});
    // Ranks start at 1; startRank 1 with count 10 gives the top ten.
    void LoadScores(const std::string& leaderboardId, LeaderboardTimeSpan span, LeaderboardCollection collection,
                    int64_t startRank, int count, std::function<void(LeaderboardScores)> done);
    // rowCount entries around the signed-in player's own rank.
    void LoadPlayerCenteredScores(const std::string& leaderboardId, LeaderboardTimeSpan span, int rowCount,
                                  std::function<void(LeaderboardScores)> done);
    // The service's leaderboard screens. An empty id lists every board. Without a screen
    // installed (SetLeaderboardScreen) the board's top scores go to the log.
    using LeaderboardScreen = std::function<GameServicesUIStatus(const std::string& leaderboardId, LeaderboardTimeSpan)>;
    void SetLeaderboardScreen(LeaderboardScreen screen) { leaderboardScreen_ = std::move(screen); }
    void ShowLeaderboardUI(const std::string& leaderboardId, LeaderboardTimeSpan span,
                           std::function<void(GameServicesUIStatus)> done = {});
    std::vector<std::string> LeaderboardIds() const;
    // The signed-in player's own best on a board for a span, at once (none when there is none,
    // or nobody is signed in). What a leaderboard screen shows of this device's player.
    std::optional<LeaderboardScore> PlayerBest(const std::string& leaderboardId, LeaderboardTimeSpan span);

private:
    LeaderboardScores QueryScores(const std::string& leaderboardId, LeaderboardTimeSpan span,
                                  LeaderboardCollection collection, int64_t startRank, int count, bool centred);

    GameServicesStore& store_;
    LeaderboardScreen leaderboardScreen_;
};

}  // namespace engine
