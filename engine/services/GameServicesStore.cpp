#include "engine/services/GameServicesStore.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileIO.h"
#include "engine/services/GameServicesFrame.h"
#include "engine/services/SqliteStatement.h"

namespace engine {

namespace {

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

GameServicesStore*& Installed() {
    static GameServicesStore* store = nullptr;
    return store;
}

std::unique_ptr<GameServicesStore>& Own() {
    static std::unique_ptr<GameServicesStore> own;
    return own;
}

}  // namespace

const char* StatusName(GameServicesStatus status) {
    switch (status) {
    case GameServicesStatus::Success: return "success";
    case GameServicesStatus::Canceled: return "canceled";
    case GameServicesStatus::InternalError: return "internal error";
    case GameServicesStatus::NotAuthorized: return "not authorized";
    case GameServicesStatus::NotFound: return "not found";
    }
    return "?";
}

GameServicesStore::GameServicesStore(const std::string& path) : path_(path) { Open(); }

GameServicesStore::~GameServicesStore() {
    if (Installed() == this) Installed() = nullptr;
    if (db_) sqlite3_close(db_);
}

GameServicesStore& GameServicesStore::Main() {
    if (Installed()) return *Installed();
    auto& own = Own();
    // The data folder is chosen at start-up; a store opened before, or for another folder, is
    // replaced by the one in the folder now in use. Asked every frame: the folder is compared,
    // the path built only when it changed.
    static std::string openedFor;
    if (own && openedFor == Application::persistentDataPath) return *own;
    openedFor = Application::persistentDataPath;
    std::string path = openedFor.empty() ? std::string(":memory:") : DataFolder::PathOf(openedFor, FileName);
    if (!own || own->path() != path) own = std::make_unique<GameServicesStore>(path);
    return *own;
}

void GameServicesStore::Use(GameServicesStore* store) { Installed() = store; }

int GameServicesStore::FlushMain() {
    GameServicesStore* store = Installed() ? Installed() : Own().get();
    return store ? store->Flush() : 0;
}

void GameServicesStore::Open() {
    const bool onDisk = path_ != ":memory:";
    // What stands where the store should be and is no file is moved aside before SQLite sees it.
    std::string moved;
    if (onDisk && FileIO::HoldsNoFile(path_)) moved = MoveBrokenAside("it is not a plain file");
    int code = OpenOnce();
    if (code == SQLITE_OK) return;
    // A file that is no database, or a damaged one, is kept aside and a new store is begun; a
    // store that cannot be opened for another reason (a read-only folder, a full disk, another
    // game holding a lock) is left as it is, and the services are unavailable for this run.
    if (onDisk && moved.empty() && (code == SQLITE_NOTADB || code == SQLITE_CORRUPT)) {
        moved = MoveBrokenAside(lastError_);
        if (!moved.empty()) code = OpenOnce();
    }
    if (code != SQLITE_OK)
        Log::Error(LogTag, "cannot open " + path_ + ": " + lastError_ + "; the game services are unavailable");
}

std::string GameServicesStore::MoveBrokenAside(const std::string& fault) {
    std::string error;
    auto aside = FileIO::MoveAside(path_, "unusable", &error);
    if (!aside) {
        Log::Error(LogTag, path_ + " cannot be used (" + fault + ") and cannot be moved aside: " + error);
        return {};
    }
    // The write-ahead log and its index belong to the file that went.
    for (const char* companion : {"-wal", "-shm"}) {
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(path_ + companion, ec)))
            FileIO::MoveAside(path_ + companion, "unusable");
    }
    Log::Warning(LogTag, path_ + " cannot be used (" + fault + "); it is kept as " + *aside +
                             " and a new store is begun (achievements, scores and saved games start again from what the game reports)");
    return *aside;
}

int GameServicesStore::OpenOnce() {
    int code = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        lastError_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        return code;
    }
    sqlite3_busy_timeout(db_, 2000);
    sqlite3_commit_hook(db_, &GameServicesStore::CountCommit, this);
    // Write-ahead log, synced at checkpoints rather than at every commit: a commit costs the
    // main loop no disk sync. A power cut (not a crash of the game) may lose the last commits,
    // never the file's consistency; achievements and scores are raised again by the game.
    // Saved games are committed with a full sync (InDurableTransaction). Where the file system
    // cannot keep a log, the store stays in its rollback journal and works as before.
    // The first statement reads the file's header: a file that is no database says so here.
    const int first = sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) & 0xff;
    Exec("PRAGMA synchronous=NORMAL");
    // The schema in one transaction: a fresh file costs one commit, not one per table.
    if (!InTransaction([this] { return Exec(kSchema); })) {
        code = first == SQLITE_NOTADB || first == SQLITE_CORRUPT ? first : SQLITE_ERROR;
        sqlite3_close(db_);
        db_ = nullptr;
        return code;
    }
    return SQLITE_OK;
}

bool GameServicesStore::Exec(const char* sql) {
    if (!db_) return false;
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        lastError_ = message ? message : "unknown error";
        SqliteStatement::FailureText() = lastError_;
        sqlite3_free(message);
        return false;
    }
    return true;
}

void GameServicesStore::Fail(const std::string& what) {
    std::string& failure = SqliteStatement::FailureText();
    if (!db_)
        lastError_ = "the store is not open";
    else if (!failure.empty())
        lastError_ = failure;
    else if (sqlite3_errcode(db_) != SQLITE_OK)
        lastError_ = sqlite3_errmsg(db_);
    else
        lastError_ = "the store holds no matching record";  // nothing failed in SQLite itself
    failure.clear();
    Log::Warning(LogTag, what + ": " + lastError_);
}

void GameServicesStore::Refuse(const std::string& what, const std::string& reason) {
    lastError_ = reason;
    Log::Warning(LogTag, what + ": " + reason);
}

void GameServicesStore::LogRequest(const std::string& text) const {
    if (debugLogging) Log::Info(LogTag, text);
}

int GameServicesStore::CountCommit(void* store) {
    ++static_cast<GameServicesStore*>(store)->commits_;
    return 0;  // go on with the commit
}

bool GameServicesStore::InTransaction(const std::function<bool()>& body) {
    SqliteStatement::FailureText().clear();  // what fails from here on is this transaction's
    if (batchOpen_) {
        if (!Exec("SAVEPOINT request")) return false;
        if (body() && Exec("RELEASE request")) return true;
        Exec("ROLLBACK TO request");
        Exec("RELEASE request");
        return false;
    }
    if (!Exec("BEGIN IMMEDIATE")) return false;
    if (body() && Exec("COMMIT")) return true;
    Exec("ROLLBACK");
    return false;
}

bool GameServicesStore::InDurableTransaction(const std::function<bool()>& body) {
    if (batchOpen_) {  // the delivery's commit is synced in full instead
        const bool ok = InTransaction(body);
        batchDurable_ = batchDurable_ || ok;
        return ok;
    }
    Exec("PRAGMA synchronous=FULL");
    const bool ok = InTransaction(body);
    Exec("PRAGMA synchronous=NORMAL");
    return ok;
}

void GameServicesStore::StartSession(const std::string& playerId) {
    authenticated_ = true;
    playerId_ = playerId;
}

void GameServicesStore::EndSession() {
    authenticated_ = false;
    playerId_.clear();
    savedGames_.CloseAll();
}

int64_t GameServicesStore::Now() const {
    if (clock_) return clock_();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void GameServicesStore::Post(std::function<void()> job) {
    pending_.push_back(std::move(job));
    if (Runtime* runtime = Runtime::CurrentOrNull()) runtime->Service<GameServicesFrame>();
}

int GameServicesStore::DeliverPending() {
    size_t count = pending_.size();
    if (count == 0) return 0;
    // One transaction for the whole delivery; where it cannot begin, each write commits alone.
    const bool batch = !batchOpen_ && db_ && Exec("BEGIN IMMEDIATE");
    if (batch) {
        batchOpen_ = true;
        batchDurable_ = false;
    }
    int ran = 0;
    for (size_t i = 0; i < count && !pending_.empty(); ++i) {
        auto job = std::move(pending_.front());
        pending_.pop_front();
        if (job) job();
        ++ran;
    }
    if (batch) {
        batchOpen_ = false;
        if (!Exec("COMMIT")) {
            Log::Error(LogTag, "the requests of this frame could not be kept in " + path_ + ": " + lastError_);
            Exec("ROLLBACK");
        } else if (batchDurable_) {
            // A saved game in the batch reaches the disk before the delivery ends, as its own
            // commit would have. The sync level cannot change inside the open transaction, so
            // the log is checkpointed after the commit instead: that syncs the log first.
            Exec("PRAGMA wal_checkpoint(FULL)");
        }
        batchDurable_ = false;
    }
    return ran;
}

int GameServicesStore::Flush() {
    constexpr int kRounds = 64;
    int ran = 0;
    for (int round = 0; round < kRounds && !pending_.empty(); ++round) ran += DeliverPending();
    if (!pending_.empty())
        Log::Warning(LogTag, std::to_string(pending_.size()) + " request(s) still queued after " +
                                 std::to_string(kRounds) + " deliveries in a row; they wait for the next frame");
    return ran;
}

}  // namespace engine
