#include "engine/services/GameServicesStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/DataFolder.h"
#include "engine/services/GameServicesFrame.h"

namespace engine {

namespace {

constexpr const char* kTag = "GameServices";
constexpr int64_t secondsPerDay = 86400;

// SQLite's text for the latest failure, taken the moment it happened: any later call (a
// rollback, finalising another statement) resets the connection's own message to "not an error".
std::string& FailureText() {
    static std::string text;
    return text;
}

void NoteFailure(sqlite3* db, const char* fallback) { FailureText() = db ? sqlite3_errmsg(db) : fallback; }

// One prepared statement; every value goes in through a bound parameter.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (db && sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            NoteFailure(db, "the store is not open");
            stmt_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    Statement& Bind(int i, const std::string& text) {
        if (stmt_) sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& BindBlob(int i, const std::string& bytes) {
        if (stmt_) sqlite3_bind_blob(stmt_, i, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int i, int64_t value) {
        if (stmt_) sqlite3_bind_int64(stmt_, i, value);
        return *this;
    }
    Statement& Bind(int i, double value) {
        if (stmt_) sqlite3_bind_double(stmt_, i, value);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error.
    int Step() {
        if (!stmt_) return SQLITE_ERROR;
        int rc = sqlite3_step(stmt_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) NoteFailure(db_, "the store is not open");
        return rc;
    }
    bool Run() { return Step() == SQLITE_DONE; }
    std::string Text(int col) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
    }
    std::string Blob(int col) const {
        const void* p = sqlite3_column_blob(stmt_, col);
        return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(stmt_, col)))
                 : std::string();
    }
    int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
    double Real(int col) const { return sqlite3_column_double(stmt_, col); }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
    id TEXT PRIMARY KEY,
    display_name TEXT NOT NULL,
    signed_in INTEGER NOT NULL DEFAULT 0,
    last_sign_in INTEGER NOT NULL DEFAULT 0,
    friends_access INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS friends (
    player_id TEXT NOT NULL,
    friend_id TEXT NOT NULL,
    PRIMARY KEY (player_id, friend_id)
);
CREATE TABLE IF NOT EXISTS achievements (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL DEFAULT '',
    description TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS achievement_progress (
    player_id TEXT NOT NULL,
    achievement_id TEXT NOT NULL,
    percent REAL NOT NULL,
    completed INTEGER NOT NULL,
    updated INTEGER NOT NULL,
    PRIMARY KEY (player_id, achievement_id)
);
CREATE TABLE IF NOT EXISTS leaderboard_scores (
    leaderboard_id TEXT NOT NULL,
    player_id TEXT NOT NULL,
    span INTEGER NOT NULL,
    period INTEGER NOT NULL,
    value INTEGER NOT NULL,
    submitted INTEGER NOT NULL,
    PRIMARY KEY (leaderboard_id, player_id, span)
);
CREATE TABLE IF NOT EXISTS saved_games (
    player_id TEXT NOT NULL,
    name TEXT NOT NULL,
    copy INTEGER NOT NULL,
    data BLOB NOT NULL,
    played_seconds REAL NOT NULL,
    description TEXT NOT NULL DEFAULT '',
    modified INTEGER NOT NULL,
    PRIMARY KEY (player_id, name, copy)
);
)sql";

// Copy 0 is the stored saved game; copy 1 a second version waiting to be settled.
constexpr int64_t storedCopy = 0;
constexpr int64_t pendingCopy = 1;

GameServicesStore*& Installed() {
    static GameServicesStore* store = nullptr;
    return store;
}

const char* StatusName(GameServicesStatus s) {
    switch (s) {
    case GameServicesStatus::Success: return "success";
    case GameServicesStatus::Canceled: return "canceled";
    case GameServicesStatus::InternalError: return "internal error";
    case GameServicesStatus::NotAuthorized: return "not authorized";
    case GameServicesStatus::NotFound: return "not found";
    }
    return "?";
}

}  // namespace

GameServicesStore::GameServicesStore(const std::string& path) : path_(path) { Open(); }

GameServicesStore::~GameServicesStore() {
    if (Installed() == this) Installed() = nullptr;
    if (db_) sqlite3_close(db_);
}

GameServicesStore& GameServicesStore::Main() {
    if (Installed()) return *Installed();
    static std::unique_ptr<GameServicesStore> own;
    // The data folder is chosen at start-up; a store opened before, or for another folder, is
    // replaced by the one in the folder now in use.
    std::string path = Application::persistentDataPath.empty()
                           ? std::string(":memory:")
                           : DataFolder::PathOf(Application::persistentDataPath, FileName);
    if (!own || own->path() != path) own = std::make_unique<GameServicesStore>(path);
    return *own;
}

void GameServicesStore::Use(GameServicesStore* store) { Installed() = store; }

void GameServicesStore::Open() {
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        lastError_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
        Log::Error(kTag, "cannot open " + path_ + ": " + lastError_ + "; the game services are unavailable");
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    sqlite3_busy_timeout(db_, 2000);
    if (!Exec(kSchema)) {
        Log::Error(kTag, "cannot prepare " + path_ + ": " + lastError_ + "; the game services are unavailable");
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

bool GameServicesStore::Exec(const char* sql) {
    if (!db_) return false;
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        lastError_ = message ? message : "unknown error";
        FailureText() = lastError_;
        sqlite3_free(message);
        return false;
    }
    return true;
}

void GameServicesStore::Fail(const std::string& what) {
    if (!db_)
        lastError_ = "the store is not open";
    else if (!FailureText().empty())
        lastError_ = FailureText();
    else if (sqlite3_errcode(db_) != SQLITE_OK)
        lastError_ = sqlite3_errmsg(db_);
    else
        lastError_ = "the store holds no matching record";  // nothing failed in SQLite itself
    FailureText().clear();
    Log::Warning(kTag, what + ": " + lastError_);
}

void GameServicesStore::LogRequest(const std::string& text) const {
    if (debugLogging) Log::Info(kTag, text);
}

bool GameServicesStore::InTransaction(const std::function<bool()>& body) {
    FailureText().clear();  // what fails from here on is this transaction's
    if (!Exec("BEGIN IMMEDIATE")) return false;
    if (body() && Exec("COMMIT")) return true;
    Exec("ROLLBACK");
    return false;
}

int64_t GameServicesStore::Now() const {
    if (clock_) return clock_();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// --- Delivery ---

void GameServicesStore::Post(std::function<void()> job) {
    pending_.push_back(std::move(job));
    if (Runtime* runtime = Runtime::CurrentOrNull()) runtime->Service<GameServicesFrame>();
}

int GameServicesStore::DeliverPending() {
    size_t count = pending_.size();
    int ran = 0;
    for (size_t i = 0; i < count && !pending_.empty(); ++i) {
        auto job = std::move(pending_.front());
        pending_.pop_front();
        if (job) job();
        ++ran;
    }
    return ran;
}

// --- Players ---

void GameServicesStore::SetSignInPrompt(SignInPrompt prompt) { signInPrompt_ = std::move(prompt); }

std::optional<GameServicesPlayer> GameServicesStore::CurrentPlayer() const {
    if (!authenticated_) return std::nullopt;
    Statement q(db_, "SELECT id, display_name FROM players WHERE id = ?1");
    q.Bind(1, playerId_);
    if (q.Step() != SQLITE_ROW) return std::nullopt;
    return GameServicesPlayer{q.Text(0), q.Text(1)};
}

std::optional<GameServicesPlayer> GameServicesStore::RememberedPlayer() const {
    Statement q(db_, "SELECT id, display_name FROM players WHERE signed_in = 1 ORDER BY last_sign_in DESC LIMIT 1");
    if (q.Step() != SQLITE_ROW) return std::nullopt;
    return GameServicesPlayer{q.Text(0), q.Text(1)};
}

bool GameServicesStore::RememberPlayer(const GameServicesPlayer& player, bool signedIn) {
    return InTransaction([&] {
        Statement others(db_, "UPDATE players SET signed_in = 0 WHERE id <> ?1");
        if (signedIn && !others.Bind(1, player.id).Run()) return false;
        Statement up(db_,
                     "INSERT INTO players (id, display_name, signed_in, last_sign_in) VALUES (?1, ?2, ?3, ?4) "
                     "ON CONFLICT(id) DO UPDATE SET display_name = excluded.display_name, "
                     "signed_in = excluded.signed_in, last_sign_in = excluded.last_sign_in");
        return up.Bind(1, player.id).Bind(2, player.displayName).Bind(3, int64_t{signedIn ? 1 : 0}).Bind(4, Now()).Run();
    });
}

void GameServicesStore::SignIn(std::function<void(GameServicesStatus)> done) {
    LogRequest("interactive sign-in requested");
    Post([this, done = std::move(done)] {
        GameServicesSignInAnswer answer = signInPrompt_ ? signInPrompt_() : GameServicesSignInAnswer{};
        GameServicesStatus status = answer.status;
        if (!db_) status = GameServicesStatus::InternalError;
        if (status == GameServicesStatus::Success) {
            if (answer.player.id.empty()) {
                lastError_ = "the sign-in answer names no player";
                Log::Warning(kTag, "sign-in could not be remembered: " + lastError_);
                status = GameServicesStatus::InternalError;
            } else if (!RememberPlayer(answer.player, true)) {
                Fail("sign-in could not be remembered");
                status = GameServicesStatus::InternalError;
            } else {
                authenticated_ = true;
                playerId_ = answer.player.id;
            }
        }
        LogRequest(std::string("interactive sign-in: ") + StatusName(status));
        if (done) done(status);
    });
}

void GameServicesStore::Authenticate(std::function<void(GameServicesStatus)> done) {
    LogRequest("silent sign-in requested");
    Post([this, done = std::move(done)] {
        GameServicesStatus status = GameServicesStatus::Success;
        if (!db_) {
            status = GameServicesStatus::InternalError;
        } else if (auto player = RememberedPlayer()) {
            authenticated_ = true;
            playerId_ = player->id;
        } else {
            status = GameServicesStatus::Canceled;  // nobody to sign in without asking
        }
        LogRequest(std::string("silent sign-in: ") + StatusName(status));
        if (done) done(status);
    });
}

void GameServicesStore::SignOut() {
    if (authenticated_) {
        Statement q(db_, "UPDATE players SET signed_in = 0 WHERE id = ?1");
        if (!q.Bind(1, playerId_).Run()) Fail("sign-out could not be remembered");
    }
    authenticated_ = false;
    playerId_.clear();
    openGames_.clear();
}

void GameServicesStore::LoadUsers(const std::vector<std::string>& ids,
                                  std::function<void(std::vector<GameServicesPlayer>)> done) {
    Post([this, ids, done = std::move(done)] {
        std::vector<GameServicesPlayer> out;
        for (const std::string& id : ids) {
            Statement q(db_, "SELECT id, display_name FROM players WHERE id = ?1");
            if (q.Bind(1, id).Step() == SQLITE_ROW) out.push_back({q.Text(0), q.Text(1)});
        }
        if (done) done(std::move(out));
    });
}

GameServicesStore::FriendsAccess GameServicesStore::GetLastFriendsAccess() const {
    if (!authenticated_) return FriendsAccess::NotAuthorized;
    Statement q(db_, "SELECT friends_access FROM players WHERE id = ?1");
    if (q.Bind(1, playerId_).Step() == SQLITE_ROW && q.Int(0) == 1) return FriendsAccess::Granted;
    return FriendsAccess::ResolutionRequired;
}

void GameServicesStore::ShowFriendsConsent(std::function<void(GameServicesUIStatus)> done) {
    Post([this, done = std::move(done)] {
        GameServicesUIStatus status = authenticated_ ? friendsConsentAnswer_ : GameServicesUIStatus::NotAuthorized;
        if (status == GameServicesUIStatus::Valid) {
            Statement q(db_, "UPDATE players SET friends_access = 1 WHERE id = ?1");
            if (!q.Bind(1, playerId_).Run()) {
                Fail("friends access could not be remembered");
                status = GameServicesUIStatus::InternalError;
            }
        }
        if (done) done(status);
    });
}

void GameServicesStore::AddFriend(const GameServicesPlayer& friendPlayer) {
    if (!authenticated_ || friendPlayer.id.empty() || friendPlayer.id == playerId_) return;
    bool ok = InTransaction([&] {
        Statement p(db_, "INSERT INTO players (id, display_name) VALUES (?1, ?2) "
                         "ON CONFLICT(id) DO UPDATE SET display_name = excluded.display_name");
        if (!p.Bind(1, friendPlayer.id).Bind(2, friendPlayer.displayName).Run()) return false;
        Statement f(db_, "INSERT OR IGNORE INTO friends (player_id, friend_id) VALUES (?1, ?2)");
        return f.Bind(1, playerId_).Bind(2, friendPlayer.id).Run();
    });
    if (!ok) Fail("friend could not be added");
}

void GameServicesStore::LoadFriends(std::function<void(GameServicesStatus, std::vector<GameServicesPlayer>)> done) {
    Post([this, done = std::move(done)] {
        std::vector<GameServicesPlayer> out;
        GameServicesStatus status = GameServicesStatus::Success;
        switch (GetLastFriendsAccess()) {
        case FriendsAccess::NotAuthorized: status = GameServicesStatus::NotAuthorized; break;
        case FriendsAccess::ResolutionRequired: status = GameServicesStatus::Canceled; break;
        case FriendsAccess::Granted: {
            Statement q(db_, "SELECT p.id, p.display_name FROM friends f JOIN players p ON p.id = f.friend_id "
                             "WHERE f.player_id = ?1 ORDER BY p.display_name, p.id");
            q.Bind(1, playerId_);
            while (q.Step() == SQLITE_ROW) out.push_back({q.Text(0), q.Text(1)});
            break;
        }
        }
        if (done) done(status, std::move(out));
    });
}

// --- Achievements ---

bool GameServicesStore::DefineAchievements(const std::vector<AchievementDefinition>& definitions) {
    bool ok = InTransaction([&] {
        for (const AchievementDefinition& d : definitions) {
            if (d.id.empty()) continue;
            Statement q(db_, "INSERT INTO achievements (id, name, description) VALUES (?1, ?2, ?3) "
                             "ON CONFLICT(id) DO UPDATE SET name = excluded.name, description = excluded.description");
            if (!q.Bind(1, d.id).Bind(2, d.name).Bind(3, d.description).Run()) return false;
        }
        return true;
    });
    if (!ok) Fail("achievements could not be defined");
    return ok;
}

std::vector<AchievementState> GameServicesStore::ListAchievements() const {
    std::vector<AchievementState> out;
    if (!authenticated_) return out;
    Statement q(db_, "SELECT a.id, a.name, a.description, COALESCE(p.percent, 0), COALESCE(p.completed, 0), "
                     "COALESCE(p.updated, 0) FROM achievements a LEFT JOIN achievement_progress p "
                     "ON p.achievement_id = a.id AND p.player_id = ?1 ORDER BY a.id");
    q.Bind(1, playerId_);
    while (q.Step() == SQLITE_ROW)
        out.push_back({q.Text(0), q.Text(1), q.Text(2), q.Real(3), q.Int(4) != 0, q.Int(5)});
    return out;
}

void GameServicesStore::LoadAchievements(std::function<void(GameServicesStatus, std::vector<AchievementState>)> done) {
    Post([this, done = std::move(done)] {
        if (!authenticated_) {
            if (done) done(GameServicesStatus::NotAuthorized, {});
            return;
        }
        if (done) done(db_ ? GameServicesStatus::Success : GameServicesStatus::InternalError, ListAchievements());
    });
}

void GameServicesStore::ReportProgress(const std::string& achievementId, double percent, std::function<void(bool)> done) {
    LogRequest("progress " + std::to_string(percent) + " for " + achievementId);
    Post([this, achievementId, percent, done = std::move(done)] {
        bool ok = authenticated_ && InTransaction([&] {
            Statement known(db_, "SELECT 1 FROM achievements WHERE id = ?1");
            if (known.Bind(1, achievementId).Step() != SQLITE_ROW) return false;
            double clamped = std::clamp(percent, 0.0, 100.0);
            Statement q(db_,
                        "INSERT INTO achievement_progress (player_id, achievement_id, percent, completed, updated) "
                        "VALUES (?1, ?2, ?3, ?3 >= 100, ?4) ON CONFLICT(player_id, achievement_id) DO UPDATE SET "
                        "percent = MAX(percent, excluded.percent), completed = MAX(completed, excluded.completed), "
                        "updated = CASE WHEN excluded.percent > percent THEN excluded.updated ELSE updated END");
            return q.Bind(1, playerId_).Bind(2, achievementId).Bind(3, clamped).Bind(4, Now()).Run();
        });
        if (!ok) LogRequest("progress for " + achievementId + " refused");
        if (done) done(ok);
    });
}

void GameServicesStore::Unlock(const std::string& achievementId, std::function<void(bool)> done) {
    ReportProgress(achievementId, 100.0, std::move(done));
}

void GameServicesStore::ShowAchievementsUI(std::function<void(GameServicesUIStatus)> done) {
    Post([this, done = std::move(done)] {
        if (!authenticated_) {
            if (done) done(GameServicesUIStatus::NotAuthorized);
            return;
        }
        if (achievementsScreen_) {
            GameServicesUIStatus status = achievementsScreen_();
            if (done) done(status);
            return;
        }
        for (const AchievementState& a : ListAchievements())
            Log::Info(kTag, "achievement " + a.id + " (" + a.name + "): " + std::to_string(static_cast<int>(a.percentCompleted)) +
                                "%" + (a.completed ? ", unlocked" : ""));
        if (done) done(GameServicesUIStatus::Valid);
    });
}

// --- Leaderboards ---

namespace {
// The period a span's best belongs to: the day, the week (from Monday, UTC) or always 0.
int64_t PeriodOf(LeaderboardTimeSpan span, int64_t now) {
    int64_t day = now >= 0 ? now / secondsPerDay : (now - secondsPerDay + 1) / secondsPerDay;
    switch (span) {
    case LeaderboardTimeSpan::Daily: return day;
    case LeaderboardTimeSpan::Weekly: return (day + 3) / 7;  // 1 January 1970 was a Thursday
    case LeaderboardTimeSpan::AllTime: return 0;
    }
    return 0;
}
}  // namespace

void GameServicesStore::SubmitScore(const std::string& leaderboardId, int64_t score,
                                    std::function<void(GameServicesStatus)> done) {
    LogRequest("score " + std::to_string(score) + " for " + leaderboardId);
    Post([this, leaderboardId, score, done = std::move(done)] {
        GameServicesStatus status = GameServicesStatus::Success;
        if (!authenticated_) status = GameServicesStatus::NotAuthorized;
        else if (leaderboardId.empty()) status = GameServicesStatus::NotFound;
        else {
            int64_t now = Now();
            bool ok = InTransaction([&] {
                for (LeaderboardTimeSpan span :
                     {LeaderboardTimeSpan::Daily, LeaderboardTimeSpan::Weekly, LeaderboardTimeSpan::AllTime}) {
                    // A score from an earlier period is replaced; within the period the best stays.
                    Statement q(db_,
                                "INSERT INTO leaderboard_scores (leaderboard_id, player_id, span, period, value, submitted) "
                                "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(leaderboard_id, player_id, span) DO UPDATE SET "
                                "value = CASE WHEN period <> excluded.period OR excluded.value > value "
                                "THEN excluded.value ELSE value END, "
                                "submitted = CASE WHEN period <> excluded.period OR excluded.value > value "
                                "THEN excluded.submitted ELSE submitted END, period = excluded.period");
                    if (!q.Bind(1, leaderboardId)
                             .Bind(2, playerId_)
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
                Fail("score could not be kept");
                status = GameServicesStatus::InternalError;
            }
        }
        if (done) done(status);
    });
}

LeaderboardScores GameServicesStore::QueryScores(const std::string& leaderboardId, LeaderboardTimeSpan span,
                                                 LeaderboardCollection collection, int64_t startRank, int count,
                                                 bool centred) {
    LeaderboardScores result;
    if (!authenticated_) {
        result.status = GameServicesStatus::NotAuthorized;
        return result;
    }
    Statement q(db_,
                "SELECT s.player_id, COALESCE(p.display_name, ''), s.value, s.submitted FROM leaderboard_scores s "
                "LEFT JOIN players p ON p.id = s.player_id "
                "WHERE s.leaderboard_id = ?1 AND s.span = ?2 AND s.period = ?3 AND (?4 = 0 OR s.player_id = ?5 OR "
                "s.player_id IN (SELECT friend_id FROM friends WHERE player_id = ?5)) "
                "ORDER BY s.value DESC, s.submitted ASC, s.player_id ASC");
    if (!q.ok()) {
        Fail("scores could not be read");
        result.status = GameServicesStatus::InternalError;
        return result;
    }
    q.Bind(1, leaderboardId)
        .Bind(2, static_cast<int64_t>(span))
        .Bind(3, PeriodOf(span, Now()))
        .Bind(4, int64_t{collection == LeaderboardCollection::Friends ? 1 : 0})
        .Bind(5, playerId_);
    std::vector<LeaderboardScore> all;
    while (q.Step() == SQLITE_ROW) {
        LeaderboardScore s{leaderboardId, q.Text(0), q.Text(1), q.Int(2), 0, q.Int(3)};
        // Equal scores share a rank; the next score's rank counts everyone above it.
        s.rank = (!all.empty() && all.back().value == s.value) ? all.back().rank : static_cast<int64_t>(all.size()) + 1;
        all.push_back(std::move(s));
    }
    result.totalCount = static_cast<int64_t>(all.size());
    size_t first = 0;
    auto own = std::find_if(all.begin(), all.end(), [&](const LeaderboardScore& s) { return s.userId == playerId_; });
    if (own != all.end()) result.playerScore = *own;
    if (centred) {
        if (own == all.end()) return result;  // nothing to centre on
        size_t at = static_cast<size_t>(own - all.begin());
        size_t before = static_cast<size_t>(std::max(count - 1, 0) / 2);
        first = at > before ? at - before : 0;
        if (count > 0 && first + static_cast<size_t>(count) > all.size())
            first = all.size() > static_cast<size_t>(count) ? all.size() - static_cast<size_t>(count) : 0;
    } else {
        first = static_cast<size_t>(std::max<int64_t>(startRank, 1) - 1);
    }
    for (size_t i = first; i < all.size() && result.scores.size() < static_cast<size_t>(std::max(count, 0)); ++i)
        result.scores.push_back(all[i]);
    return result;
}

void GameServicesStore::LoadScores(const std::string& leaderboardId, LeaderboardTimeSpan span,
                                   LeaderboardCollection collection, int64_t startRank, int count,
                                   std::function<void(LeaderboardScores)> done) {
    Post([=, this] {
        LeaderboardScores scores = QueryScores(leaderboardId, span, collection, startRank, count, false);
        if (done) done(std::move(scores));
    });
}

void GameServicesStore::LoadPlayerCenteredScores(const std::string& leaderboardId, LeaderboardTimeSpan span,
                                                 int rowCount, std::function<void(LeaderboardScores)> done) {
    Post([=, this] {
        LeaderboardScores scores = QueryScores(leaderboardId, span, LeaderboardCollection::Public, 1, rowCount, true);
        if (done) done(std::move(scores));
    });
}

std::vector<std::string> GameServicesStore::LeaderboardIds() const {
    std::vector<std::string> out;
    Statement q(db_, "SELECT DISTINCT leaderboard_id FROM leaderboard_scores ORDER BY leaderboard_id");
    while (q.Step() == SQLITE_ROW) out.push_back(q.Text(0));
    return out;
}

std::optional<LeaderboardScore> GameServicesStore::PlayerBest(const std::string& leaderboardId, LeaderboardTimeSpan span) {
    if (!authenticated_) return std::nullopt;
    return QueryScores(leaderboardId, span, LeaderboardCollection::Public, 1, 0, false).playerScore;
}

void GameServicesStore::ShowLeaderboardUI(const std::string& leaderboardId, LeaderboardTimeSpan span,
                                          std::function<void(GameServicesUIStatus)> done) {
    LogRequest("leaderboard screen for " + (leaderboardId.empty() ? std::string("all boards") : leaderboardId));
    Post([this, leaderboardId, span, done = std::move(done)] {
        GameServicesUIStatus status = GameServicesUIStatus::Valid;
        if (!authenticated_) {
            status = GameServicesUIStatus::NotAuthorized;
        } else if (leaderboardScreen_) {
            status = leaderboardScreen_(leaderboardId, span);
        } else {
            std::vector<std::string> boards = leaderboardId.empty() ? LeaderboardIds() : std::vector{leaderboardId};
            for (const std::string& board : boards) {
                LeaderboardScores top = QueryScores(board, span, LeaderboardCollection::Public, 1, 10, false);
                Log::Info(kTag, "leaderboard " + board + ": " + std::to_string(top.totalCount) + " entries");
                for (const LeaderboardScore& s : top.scores)
                    Log::Info(kTag, "  " + std::to_string(s.rank) + ". " + s.userName + " " + std::to_string(s.value));
            }
        }
        if (done) done(status);
    });
}

// --- Saved games ---

bool GameServicesStore::FinishOpen(const std::string& name, SavedGameConflictStrategy strategy, SavedGameMetadata& out) {
    return InTransaction([&] {
        Statement copies(db_, "SELECT copy, played_seconds, modified FROM saved_games "
                              "WHERE player_id = ?1 AND name = ?2 ORDER BY copy");
        copies.Bind(1, playerId_).Bind(2, name);
        bool haveStored = false, havePending = false;
        double storedPlayed = 0, pendingPlayed = 0;
        int64_t storedModified = 0, pendingModified = 0;
        while (copies.Step() == SQLITE_ROW) {
            if (copies.Int(0) == storedCopy) {
                haveStored = true;
                storedPlayed = copies.Real(1);
                storedModified = copies.Int(2);
            } else {
                havePending = true;
                pendingPlayed = copies.Real(1);
                pendingModified = copies.Int(2);
            }
        }
        if (havePending) {
            bool pendingWins = !haveStored;
            if (haveStored) switch (strategy) {
                case SavedGameConflictStrategy::UseLongestPlaytime: pendingWins = pendingPlayed > storedPlayed; break;
                case SavedGameConflictStrategy::UseMostRecentlySaved: pendingWins = pendingModified > storedModified; break;
                case SavedGameConflictStrategy::UseOriginal: pendingWins = false; break;
                case SavedGameConflictStrategy::UseUnmerged: pendingWins = true; break;
                }
            if (pendingWins) {
                Statement drop(db_, "DELETE FROM saved_games WHERE player_id = ?1 AND name = ?2 AND copy = ?3");
                if (!drop.Bind(1, playerId_).Bind(2, name).Bind(3, storedCopy).Run()) return false;
                Statement promote(db_, "UPDATE saved_games SET copy = ?3 WHERE player_id = ?1 AND name = ?2 AND copy = ?4");
                if (!promote.Bind(1, playerId_).Bind(2, name).Bind(3, storedCopy).Bind(4, pendingCopy).Run()) return false;
            } else {
                Statement drop(db_, "DELETE FROM saved_games WHERE player_id = ?1 AND name = ?2 AND copy = ?3");
                if (!drop.Bind(1, playerId_).Bind(2, name).Bind(3, pendingCopy).Run()) return false;
            }
            haveStored = true;
        }
        if (!haveStored) {
            Statement make(db_, "INSERT INTO saved_games (player_id, name, copy, data, played_seconds, modified) "
                                "VALUES (?1, ?2, ?3, ?4, 0, ?5)");
            if (!make.Bind(1, playerId_).Bind(2, name).Bind(3, storedCopy).BindBlob(4, std::string()).Bind(5, Now()).Run())
                return false;
        }
        Statement read(db_, "SELECT played_seconds, modified, description, length(data) FROM saved_games "
                            "WHERE player_id = ?1 AND name = ?2 AND copy = ?3");
        if (read.Bind(1, playerId_).Bind(2, name).Bind(3, storedCopy).Step() != SQLITE_ROW) return false;
        out = SavedGameMetadata{name, read.Real(0), read.Int(1), read.Text(2), true, read.Int(3)};
        return true;
    });
}

void GameServicesStore::OpenWithAutomaticConflictResolution(const std::string& name, SavedGameConflictStrategy strategy,
                                                            std::function<void(GameServicesStatus, SavedGameMetadata)> done) {
    LogRequest("open saved game " + name);
    Post([this, name, strategy, done = std::move(done)] {
        SavedGameMetadata meta{name};
        GameServicesStatus status = GameServicesStatus::Success;
        if (!authenticated_) status = GameServicesStatus::NotAuthorized;
        else if (name.empty()) status = GameServicesStatus::NotFound;
        else if (!FinishOpen(name, strategy, meta)) {
            Fail("saved game " + name + " could not be opened");
            status = GameServicesStatus::InternalError;
        } else {
            openGames_.insert(name);
        }
        if (done) done(status, meta);
    });
}

void GameServicesStore::CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                                     const std::string& data,
                                     std::function<void(GameServicesStatus, SavedGameMetadata)> done) {
    LogRequest("commit saved game " + game.name + " (" + std::to_string(data.size()) + " bytes)");
    Post([this, game, update, data, done = std::move(done)] {
        SavedGameMetadata meta = game;
        GameServicesStatus status = GameServicesStatus::Success;
        if (!authenticated_) status = GameServicesStatus::NotAuthorized;
        else if (!openGames_.count(game.name)) status = GameServicesStatus::InternalError;  // not open, or committed
        else {
            int64_t now = Now();
            bool ok = InTransaction([&] {
                Statement q(db_, "UPDATE saved_games SET data = ?4, played_seconds = COALESCE(?5, played_seconds), "
                                 "description = COALESCE(?6, description), modified = ?7 "
                                 "WHERE player_id = ?1 AND name = ?2 AND copy = ?3");
                q.Bind(1, playerId_).Bind(2, game.name).Bind(3, storedCopy).BindBlob(4, data).Bind(7, now);
                if (update.totalPlayedSeconds) q.Bind(5, *update.totalPlayedSeconds);
                if (update.description) q.Bind(6, *update.description);
                return q.Run() && sqlite3_changes(db_) == 1;
            });
            if (!ok) {
                Fail("saved game " + game.name + " could not be committed");
                status = GameServicesStatus::InternalError;
            } else {
                openGames_.erase(game.name);
                if (update.totalPlayedSeconds) meta.totalPlayedSeconds = *update.totalPlayedSeconds;
                if (update.description) meta.description = *update.description;
                meta.lastModified = now;
                meta.dataSize = static_cast<int64_t>(data.size());
                meta.isOpen = false;
            }
        }
        if (done) done(status, meta);
    });
}

void GameServicesStore::ReadBinaryData(const SavedGameMetadata& game,
                                       std::function<void(GameServicesStatus, std::string)> done) {
    Post([this, game, done = std::move(done)] {
        std::string data;
        GameServicesStatus status = GameServicesStatus::Success;
        if (!authenticated_) status = GameServicesStatus::NotAuthorized;
        else if (!openGames_.count(game.name)) status = GameServicesStatus::InternalError;
        else {
            Statement q(db_, "SELECT data FROM saved_games WHERE player_id = ?1 AND name = ?2 AND copy = ?3");
            if (q.Bind(1, playerId_).Bind(2, game.name).Bind(3, storedCopy).Step() == SQLITE_ROW) data = q.Blob(0);
            else status = GameServicesStatus::NotFound;
        }
        if (done) done(status, std::move(data));
    });
}

void GameServicesStore::Delete(const SavedGameMetadata& game) {
    LogRequest("delete saved game " + game.name);
    Post([this, game] {
        if (!authenticated_) return;
        Statement q(db_, "DELETE FROM saved_games WHERE player_id = ?1 AND name = ?2");
        if (!q.Bind(1, playerId_).Bind(2, game.name).Run()) Fail("saved game " + game.name + " could not be deleted");
        openGames_.erase(game.name);
    });
}

bool GameServicesStore::AddConflictingCopy(const std::string& name, const std::string& data, double totalPlayedSeconds) {
    if (!authenticated_ || name.empty()) return false;
    Statement q(db_, "INSERT INTO saved_games (player_id, name, copy, data, played_seconds, modified) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(player_id, name, copy) DO UPDATE SET "
                     "data = excluded.data, played_seconds = excluded.played_seconds, modified = excluded.modified");
    bool ok = q.Bind(1, playerId_).Bind(2, name).Bind(3, pendingCopy).BindBlob(4, data).Bind(5, totalPlayedSeconds)
                  .Bind(6, Now()).Run();
    if (!ok) Fail("a second copy of " + name + " could not be kept");
    return ok;
}

std::vector<SavedGameMetadata> GameServicesStore::ListSavedGames() const {
    std::vector<SavedGameMetadata> out;
    if (!authenticated_) return out;
    Statement q(db_, "SELECT name, played_seconds, modified, description, length(data) FROM saved_games "
                     "WHERE player_id = ?1 AND copy = ?2 ORDER BY name");
    q.Bind(1, playerId_).Bind(2, storedCopy);
    while (q.Step() == SQLITE_ROW)
        out.push_back({q.Text(0), q.Real(1), q.Int(2), q.Text(3), openGames_.count(q.Text(0)) > 0, q.Int(4)});
    return out;
}

}  // namespace engine
