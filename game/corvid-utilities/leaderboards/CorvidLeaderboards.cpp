/*
 * Runs the leaderboard operations against the game services store. Each one asks CorvidSocial for
 * a signed-in player first and goes on only when that returns true; otherwise it returns, leaving
 * one lambda to repeat the call with the same arguments and another to give the caller a failure
 * value. GetLeaderboard chains two requests, scores and then the profiles of their players, and
 * _loadingLeaderboard marks it busy through both.
 */
#include "game/corvid-utilities/leaderboards/CorvidLeaderboards.h"

#include "game/corvid-utilities/core/CorvidDebug.h"
#include "game/corvid-utilities/social/CorvidSocial.h"

namespace CorvidUtilities::Social::Leaderboards {

using engine::GameServicesStore;
using engine::GameServicesUIStatus;
using engine::LeaderboardTimeSpan;

void CorvidLeaderboards::ShowLeaderboardUI(std::function<void(bool)> callback) {
    if (!CorvidSocial::SignIn([callback] { ShowLeaderboardUI(callback); },
                              [callback] {
                                  if (callback) callback(false);
                              }))
        return;
    GameServicesStore::Main().leaderboards().ShowLeaderboardUI(std::string(), LeaderboardTimeSpan::AllTime);
    if (callback) callback(true);
}

void CorvidLeaderboards::ShowLeaderboardUI(const std::string& leaderboardId, LeaderboardTimeSpan timeSpan,
                                           std::function<void(GameServicesUIStatus)> callback) {
    if (!CorvidSocial::SignIn([leaderboardId, timeSpan, callback] { ShowLeaderboardUI(leaderboardId, timeSpan, callback); },
                              [callback] {
                                  if (callback) callback(GameServicesUIStatus::NotAuthorized);
                              }))
        return;
    // The callback goes to the service unchanged, so it reports what became of the screen, where
    // the bool overloads report only that it was requested.
    GameServicesStore::Main().leaderboards().ShowLeaderboardUI(leaderboardId, timeSpan, callback);
}

void CorvidLeaderboards::ShowLeaderboardUI(const std::string& leaderboardId, TimeScope timeScope,
                                           std::function<void(bool)> callback) {
    // The lambda keeps timeScope in its own enum type, so the repeated call resolves to this
    // overload and not to the one taking a client time span.
    if (!CorvidSocial::SignIn([leaderboardId, timeScope, callback] { ShowLeaderboardUI(leaderboardId, timeScope, callback); },
                              [callback] {
                                  if (callback) callback(false);
                              }))
        return;
    GameServicesStore::Main().leaderboards().ShowLeaderboardUI(leaderboardId, ToTimeSpan(timeScope));
    if (callback) callback(true);
}

void CorvidLeaderboards::ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> callback) {
    if (!CorvidSocial::Authenticate([score, leaderboardId, callback] { ReportScore(score, leaderboardId, callback); },
                                    [callback] {
                                        if (callback) callback(false);
                                    }))
        return;
    // The answer may come after this function has returned, so the lambda holds its own copy of
    // the id for the log line.
    GameServicesStore::Main().leaderboards().SubmitScore(leaderboardId, score, [leaderboardId](engine::GameServicesStatus status) {
        Core::CorvidDebug::LogResult(status == engine::GameServicesStatus::Success, "ReportScore " + leaderboardId);
    });
}

// Fills one CorvidLeaderboardData in two steps. The callback gets the board with its players'
// profiles, or nullptr and no profiles when sign-in or the load fails or there are no scores to
// show.
void CorvidLeaderboards::GetLeaderboard(const std::string& leaderboardId, BoardCallback callback, Range range,
                                        UserScope userScope, TimeScope timeScope) {
    // Checked again when the call is repeated after sign-in. Nothing is reserved while sign-in is
    // pending, so of several loads waiting for it, one that resumes while another is loading is
    // dropped here.
    if (_loadingLeaderboard) return;
    if (!CorvidSocial::Authenticate(
            [=] { GetLeaderboard(leaderboardId, callback, range, userScope, timeScope); },
            [callback] {
                if (callback) callback(nullptr, std::nullopt);
            }))
        return;
    auto board = std::make_shared<CorvidLeaderboardData>();
    board->id = leaderboardId;
    board->userScope = userScope;
    board->timeScope = timeScope;
    board->range = range;
    board->loading = true;
    // Set before the request goes out, so that the guard at the top already holds if the answer
    // arrives during the LoadScores call.
    _loadingLeaderboard = board;
    GameServicesStore::Main().leaderboards().LoadScores(
        leaderboardId, ToTimeSpan(timeScope),
        userScope == UserScope::FriendsOnly ? engine::LeaderboardCollection::Friends : engine::LeaderboardCollection::Public,
        range.from, range.count, [board, callback](engine::LeaderboardScores loaded) {
            // Marks the end of the score request only; _loadingLeaderboard stays set while the
            // profiles are fetched.
            board->loading = false;
            bool ok = loaded.status == engine::GameServicesStatus::Success;
            if (ok) {
                board->scores = std::move(loaded.scores);
                board->localUserScore = loaded.playerScore;
                board->maxRange = static_cast<unsigned>(loaded.totalCount);
            }
            // A successful answer with an empty list or a total of 0 takes the failure path below,
            // so a callback that receives a board can count on at least one score.
            if (ok && !board->scores.empty() && board->maxRange != 0) {
                std::vector<std::string> ids;
                for (const auto& s : board->scores) ids.push_back(s.userId);
                // If sign-in is lost by now, LoadUsers answers with an empty list. The board is
                // then still delivered, without profiles, and the guard is released. Callers must
                // therefore not assume one profile for each score.
                LoadUsers(ids, [board, callback](std::vector<CorvidUserProfile> profiles) {
                    if (callback) callback(board, std::move(profiles));
                    _loadingLeaderboard.reset();
                });
                return;
            }
            // Released before the callback, so the caller may start another load from inside it.
            _loadingLeaderboard.reset();
            if (callback) callback(nullptr, std::nullopt);
        });
}

void CorvidLeaderboards::LoadUsers(const std::vector<std::string>& userIds,
                                   std::function<void(std::vector<CorvidUserProfile>)> callback) {
    if (!CorvidSocial::Authenticate([userIds, callback] { LoadUsers(userIds, callback); },
                                    [callback] {
                                        if (callback) callback({});
                                    }))
        return;
    // Moving the callback is fine here because both lambdas above took their own copies.
    GameServicesStore::Main().signIn().LoadUsers(userIds, std::move(callback));
}

// The status is not looked at: the callback gets whatever scores the answer holds, and an empty
// list when sign-in fails.
void CorvidLeaderboards::LoadPlayerCenteredScores(const std::string& leaderboardId, int rowCount,
                                                  LeaderboardTimeSpan timeSpan,
                                                  std::function<void(std::vector<engine::LeaderboardScore>)> callback) {
    if (!CorvidSocial::Authenticate(
            [leaderboardId, rowCount, timeSpan, callback] { LoadPlayerCenteredScores(leaderboardId, rowCount, timeSpan, callback); },
            [callback] {
                if (callback) callback({});
            }))
        return;
    GameServicesStore::Main().leaderboards().LoadPlayerCenteredScores(leaderboardId, timeSpan, rowCount,
                                                       [callback](engine::LeaderboardScores loaded) {
                                                           if (callback) callback(std::move(loaded.scores));
                                                       });
}

}  // namespace CorvidUtilities::Social::Leaderboards
