/*
 * Keeps one row per board, player and span, and works out ranks on each query instead of storing
 * them. A submitted score is posted to the store and written to the daily, weekly and all-time
 * rows in one transaction. QueryScores does the reading for the paged, centred, own-best and
 * logged listings: it loads the board's current period, ranks it and cuts out the rows asked for.
 * Rows from a past period are not cleared here; queries pass over them by matching on the current
 * period.
 */
#include "engine/services/GameServicesLeaderboards.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/services/GameServicesStore.h"
#include "engine/services/SqliteStatement.h"

namespace engine {

namespace {
constexpr int64_t secondsPerDay = 86400;
// The period a span's best belongs to: the day, the week (from Monday, UTC) or always 0.
int64_t PeriodOf(LeaderboardTimeSpan span, int64_t now) {
    // Integer division truncates toward zero, so times before 1970 are shifted first to round
    // down: -1 gives -86400 / 86400 = -1, the day before day 0, where plain division would give 0.
    int64_t day = now >= 0 ? now / secondsPerDay : (now - secondsPerDay + 1) / secondsPerDay;
    switch (span) {
    case LeaderboardTimeSpan::Daily: return day;
    // Adding 3 makes the week turn on Monday: day 3, a Sunday, gives 6 / 7 = 0, and day 4, a
    // Monday, gives 7 / 7 = 1.
    case LeaderboardTimeSpan::Weekly: return (day + 3) / 7;  // 1 January 1970 was a Thursday
    case LeaderboardTimeSpan::AllTime: return 0;
    }
    return 0;
}
}  // namespace

void GameServicesLeaderboards::SubmitScore(const std::string& leaderboardId, int64_t score,
                                    std::function<void(GameServicesStatus)> done) {
    store_.LogRequest("score " + std::to_string(score) + " for " + leaderboardId);
    store_.Post([this, leaderboardId, score, done = std::move(done)] {
        GameServicesStatus status = GameServicesStatus::Success;
        if (!store_.IsAuthenticated()) status = GameServicesStatus::NotAuthorized;
        else if (leaderboardId.empty()) status = GameServicesStatus::NotFound;
        else {
            // One clock reading serves all three rows, so a score sent around midnight cannot have
            // its day and week taken from different moments.
            int64_t now = store_.Now();
            bool ok = store_.InTransaction([&] {
                // With a best of 50 today, a 40 changes nothing and a 70 replaces value and time;
                // yesterday's 90 gives way even to a 40. An equal score keeps the earlier time,
                // which lists it ahead of later ones with the same value.
                for (LeaderboardTimeSpan span :
                     {LeaderboardTimeSpan::Daily, LeaderboardTimeSpan::Weekly, LeaderboardTimeSpan::AllTime}) {
                    // A score from an earlier period is replaced; within the period the best stays.
                    SqliteStatement q(store_.db(),
                                "INSERT INTO leaderboard_scores (leaderboard_id, player_id, span, period, value, submitted) "
                                "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(leaderboard_id, player_id, span) DO UPDATE SET "
                                "value = CASE WHEN period <> excluded.period OR excluded.value > value "
                                "THEN excluded.value ELSE value END, "
                                "submitted = CASE WHEN period <> excluded.period OR excluded.value > value "
                                "THEN excluded.submitted ELSE submitted END, period = excluded.period");
                    // The first row that fails ends the transaction's function with false, so a
                    // score that reached only some spans is not reported as a success.
                    if (!q.Bind(1, leaderboardId)
                             .Bind(2, store_.playerId())
                             .Bind(3, static_cast<int64_t>(span))
                             .Bind(4, PeriodOf(span, now))
                             .Bind(5, score)
                             .Bind(6, now)
                             .Run())
                        return false;
                }
                return true;
            });
            if (!ok) {
                store_.Fail("score could not be kept");
                status = GameServicesStatus::InternalError;
            }
        }
        if (done) done(status);
    });
}

// Runs at once, so the caller decides whether to post it: the loads do, PlayerBest does not.
// Ranks, totalCount and playerScore come from the whole filtered list, not from the page, and with
// Friends they count only the player and their friends.
LeaderboardScores GameServicesLeaderboards::QueryScores(const std::string& leaderboardId, LeaderboardTimeSpan span,
                                                 LeaderboardCollection collection, int64_t startRank, int count,
                                                 bool centred) {
    LeaderboardScores result;
    if (!store_.IsAuthenticated()) {
        result.status = GameServicesStatus::NotAuthorized;
        return result;
    }
    // Parameter 4 switches the friends filter: 0 lets every row pass, 1 leaves the player's own
    // row and those of friends. The player id as last sort key fixes the order of complete ties,
    // so that separately loaded pages fit together.
    SqliteStatement q(store_.db(),
                "SELECT s.player_id, COALESCE(p.display_name, ''), s.value, s.submitted FROM leaderboard_scores s "
                "LEFT JOIN players p ON p.id = s.player_id "
                "WHERE s.leaderboard_id = ?1 AND s.span = ?2 AND s.period = ?3 AND (?4 = 0 OR s.player_id = ?5 OR "
                "s.player_id IN (SELECT friend_id FROM friends WHERE player_id = ?5)) "
                "ORDER BY s.value DESC, s.submitted ASC, s.player_id ASC");
    if (!q.ok()) {
        store_.Fail("scores could not be read");
        result.status = GameServicesStatus::InternalError;
        return result;
    }
    q.Bind(1, leaderboardId)
        .Bind(2, static_cast<int64_t>(span))
        .Bind(3, PeriodOf(span, store_.Now()))
        .Bind(4, int64_t{collection == LeaderboardCollection::Friends ? 1 : 0})
        .Bind(5, store_.playerId());
    std::vector<LeaderboardScore> all;
    while (q.Step() == SQLITE_ROW) {
        // The rank goes in as 0 and is set next from the rows already collected: values 90, 80,
        // 80, 70 get ranks 1, 2, 2, 4.
        LeaderboardScore s{leaderboardId, q.Text(0), q.Text(1), q.Int(2), 0, q.Int(3)};
        // Equal scores share a rank; the next score's rank counts everyone above it.
        s.rank = (!all.empty() && all.back().value == s.value) ? all.back().rank : static_cast<int64_t>(all.size()) + 1;
        all.push_back(std::move(s));
    }
    result.totalCount = static_cast<int64_t>(all.size());
    size_t first = 0;
    auto own = std::find_if(all.begin(), all.end(), [&](const LeaderboardScore& s) { return s.userId == store_.playerId(); });
    // Taken before the page is cut, so the player's own entry is returned even when the page does
    // not include it.
    if (own != all.end()) result.playerScore = *own;
    if (centred) {
        if (own == all.end()) return result;  // nothing to centre on
        size_t at = static_cast<size_t>(own - all.begin());
        // A count of 5 puts two rows above the player, and an even count of 4 puts one above and
        // two below. Near the end the window slides back to stay full: with 10 rows and the player
        // at index 9, first is 7, but 7 + 5 exceeds 10, so it becomes 5.
        size_t before = static_cast<size_t>(std::max(count - 1, 0) / 2);
        first = at > before ? at - before : 0;
        if (count > 0 && first + static_cast<size_t>(count) > all.size())
            first = all.size() > static_cast<size_t>(count) ? all.size() - static_cast<size_t>(count) : 0;
    } else {
        // startRank counts rows, not shared ranks: with ranks 1, 2, 2, 4, a startRank of 3 begins
        // at the second of the tied players. Values below 1 begin at the top.
        first = static_cast<size_t>(std::max<int64_t>(startRank, 1) - 1);
    }
    // A count of zero or less gives no rows, and so does a start past the end of the list.
    for (size_t i = first; i < all.size() && result.scores.size() < static_cast<size_t>(std::max(count, 0)); ++i)
        result.scores.push_back(all[i]);
    return result;
}

void GameServicesLeaderboards::LoadScores(const std::string& leaderboardId, LeaderboardTimeSpan span,
                                   LeaderboardCollection collection, int64_t startRank, int count,
                                   std::function<void(LeaderboardScores)> done) {
    // Captures by value, because the arguments are references that may be gone by the time the job
    // runs.
    store_.Post([=, this] {
        LeaderboardScores scores = QueryScores(leaderboardId, span, collection, startRank, count, false);
        if (done) done(std::move(scores));
    });
}

void GameServicesLeaderboards::LoadPlayerCenteredScores(const std::string& leaderboardId, LeaderboardTimeSpan span,
                                                 int rowCount, std::function<void(LeaderboardScores)> done) {
    store_.Post([=, this] {
        LeaderboardScores scores = QueryScores(leaderboardId, span, LeaderboardCollection::Public, 1, rowCount, true);
        if (done) done(std::move(scores));
    });
}

// Boards are found from the scores kept, for any player, span or period, so a board without scores
// is not listed.
std::vector<std::string> GameServicesLeaderboards::LeaderboardIds() const {
    std::vector<std::string> out;
    SqliteStatement q(store_.db(), "SELECT DISTINCT leaderboard_id FROM leaderboard_scores ORDER BY leaderboard_id");
    while (q.Step() == SQLITE_ROW) out.push_back(q.Text(0));
    return out;
}

std::optional<LeaderboardScore> GameServicesLeaderboards::PlayerBest(const std::string& leaderboardId, LeaderboardTimeSpan span) {
    if (!store_.IsAuthenticated()) return std::nullopt;
    // A count of 0 asks for no page at all; playerScore is filled regardless.
    return QueryScores(leaderboardId, span, LeaderboardCollection::Public, 1, 0, false).playerScore;
}

void GameServicesLeaderboards::ShowLeaderboardUI(const std::string& leaderboardId, LeaderboardTimeSpan span,
                                          std::function<void(GameServicesUIStatus)> done) {
    store_.LogRequest("leaderboard screen for " + (leaderboardId.empty() ? std::string("all boards") : leaderboardId));
    store_.Post([this, leaderboardId, span, done = std::move(done)] {
        GameServicesUIStatus status = GameServicesUIStatus::Valid;
        if (!store_.IsAuthenticated()) {
            status = GameServicesUIStatus::NotAuthorized;
        } else if (leaderboardScreen_) {
            status = leaderboardScreen_(leaderboardId, span);
        } else {
            std::vector<std::string> boards = leaderboardId.empty() ? LeaderboardIds() : std::vector{leaderboardId};
            for (const std::string& board : boards) {
                LeaderboardScores top = QueryScores(board, span, LeaderboardCollection::Public, 1, 10, false);
                Log::Info(GameServicesStore::LogTag, "leaderboard " + board + ": " + std::to_string(top.totalCount) + " entries");
                for (const LeaderboardScore& s : top.scores)
                    Log::Info(GameServicesStore::LogTag, "  " + std::to_string(s.rank) + ". " + s.userName + " " + std::to_string(s.value));
            }
        }
        if (done) done(status);
    });
}

}  // namespace engine
