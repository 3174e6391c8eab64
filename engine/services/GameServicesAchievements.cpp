/*
 * Keeps achievement definitions and each player's progress in two SQLite tables reached through
 * the shared store. Defining and listing act at once, while loading, reporting and showing are
 * posted to the store and answer from inside the posted job. Those jobs check sign-in when they
 * run, not when the call is made. Definitions have to be in place before progress is reported,
 * because a report for an id that is not in the table is refused.
 */
#include "engine/services/GameServicesAchievements.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/services/GameServicesStore.h"
#include "engine/services/SqliteStatement.h"

namespace engine {

// Achievements left out of the list stay in the table; only the ones given are added or renamed.
bool GameServicesAchievements::DefineAchievements(const std::vector<AchievementDefinition>& definitions) {
    bool ok = store_.InTransaction([&] {
        for (const AchievementDefinition& d : definitions) {
            // An entry without an id is passed over and does not fail the batch, whereas a failed
            // insert does.
            if (d.id.empty()) continue;
            SqliteStatement q(store_.db(),
                              "INSERT INTO achievements (id, name, description) VALUES (?1, ?2, ?3) ON CONFLICT(id) "
                              "DO UPDATE SET name = excluded.name, description = excluded.description");
            if (!q.Bind(1, d.id).Bind(2, d.name).Bind(3, d.description).Run()) return false;
        }
        return true;
    });
    if (!ok) store_.Fail("achievements could not be defined");
    return ok;
}

std::vector<AchievementState> GameServicesAchievements::ListAchievements() const {
    std::vector<AchievementState> out;
    if (!store_.IsAuthenticated()) return out;
    // The player id belongs to the join condition, not to a WHERE clause, so achievements without
    // progress still come out, with 0 percent, not completed and time 0.
    SqliteStatement q(store_.db(),
                      "SELECT a.id, a.name, a.description, COALESCE(p.percent, 0), COALESCE(p.completed, 0), "
                      "COALESCE(p.updated, 0) FROM achievements a LEFT JOIN achievement_progress p "
                      "ON p.achievement_id = a.id AND p.player_id = ?1 ORDER BY a.id");
    q.Bind(1, store_.playerId());
    while (q.Step() == SQLITE_ROW) out.push_back({q.Text(0), q.Text(1), q.Text(2), q.Real(3), q.Int(4) != 0, q.Int(5)});
    return out;
}

void GameServicesAchievements::LoadAchievements(
    std::function<void(GameServicesStatus, std::vector<AchievementState>)> done) {
    store_.Post([this, done = std::move(done)] {
        if (!store_.IsAuthenticated()) {
            if (done) done(GameServicesStatus::NotAuthorized, {});
            return;
        }
        if (done) done(store_.isOpen() ? GameServicesStatus::Success : GameServicesStatus::InternalError, ListAchievements());
    });
}

void GameServicesAchievements::ReportProgress(const std::string& achievementId, double percent,
                                              std::function<void(bool)> done) {
    store_.LogRequest("progress " + std::to_string(percent) + " for " + achievementId);
    store_.Post([this, achievementId, percent, done = std::move(done)] {
        bool ok = store_.IsAuthenticated() && store_.InTransaction([&] {
            SqliteStatement known(store_.db(), "SELECT 1 FROM achievements WHERE id = ?1");
            if (known.Bind(1, achievementId).Step() != SQLITE_ROW) return false;
            double clamped = std::clamp(percent, 0.0, 100.0);
            // With 60 stored, a report of 40 keeps 60 and its time, while 100 stores 100, marks it
            // completed and takes the new time. SQLite evaluates the right-hand sides against the
            // row as it was, so the time's comparison still sees the old percent.
            SqliteStatement q(store_.db(),
                              "INSERT INTO achievement_progress (player_id, achievement_id, percent, completed, updated) "
                              "VALUES (?1, ?2, ?3, ?3 >= 100, ?4) ON CONFLICT(player_id, achievement_id) DO UPDATE SET "
                              "percent = MAX(percent, excluded.percent), completed = MAX(completed, excluded.completed), "
                              "updated = CASE WHEN excluded.percent > percent THEN excluded.updated ELSE updated END");
            return q.Bind(1, store_.playerId()).Bind(2, achievementId).Bind(3, clamped).Bind(4, store_.Now()).Run();
        });
        if (!ok) store_.LogRequest("progress for " + achievementId + " refused");
        if (done) done(ok);
    });
}

void GameServicesAchievements::Unlock(const std::string& achievementId, std::function<void(bool)> done) {
    ReportProgress(achievementId, 100.0, std::move(done));
}

void GameServicesAchievements::ShowAchievementsUI(std::function<void(GameServicesUIStatus)> done) {
    store_.Post([this, done = std::move(done)] {
        if (!store_.IsAuthenticated()) {
            if (done) done(GameServicesUIStatus::NotAuthorized);
            return;
        }
        // An installed screen supplies the status itself; the log listing below is the fallback
        // and reports Valid.
        if (achievementsScreen_) {
            GameServicesUIStatus status = achievementsScreen_();
            if (done) done(status);
            return;
        }
        // The cast cuts the fraction off, so 99.9 percent is logged as 99% and not as a finished
        // 100%.
        for (const AchievementState& a : ListAchievements())
            Log::Info(GameServicesStore::LogTag, "achievement " + a.id + " (" + a.name + "): " +
                                          std::to_string(static_cast<int>(a.percentCompleted)) + "%" +
                                          (a.completed ? ", unlocked" : ""));
        if (done) done(GameServicesUIStatus::Valid);
    });
}

}  // namespace engine
