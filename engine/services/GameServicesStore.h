#pragma once
// The game-services client, kept on the device: the signed-in player, achievements,
// leaderboards and saved games in one SQLite file in the data folder ("games-services.sqlite3"),
// so all of it works offline and persists between runs.
//
// The store owns the connection, who is signed in, and the queue of answers; each service is
// its own class on top of it (signIn(), achievements(), leaderboards(), savedGames()).
//
// Requests that the outside service would answer later are queued and answered from the main
// loop: the frame calls DeliverPending() at its start (GameServicesFrame), never from inside the
// request itself. The work of a queued request (sign-in, commit, read, ...) is done when it is
// delivered, in the order the requests were made. Synchronous queries (IsAuthenticated, player)
// answer at once. Every statement uses bound parameters; every write runs in a transaction.
// The file keeps a write-ahead log synced at checkpoints; saved games are on disk before the
// delivery that commits them ends.
//
// The writes answered in one delivery (one frame's achievement progress, scores, saved games)
// share one transaction and land in one commit at its end; each write is a savepoint inside
// it, so one that fails is undone alone. Flush() delivers everything still queued, for a quit
// or a pause after which the game may be closed without another frame.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "engine/services/GameServicesAchievements.h"
#include "engine/services/GameServicesLeaderboards.h"
#include "engine/services/GameServicesSavedGames.h"
#include "engine/services/GameServicesSignIn.h"
#include "engine/services/GameServicesTypes.h"

struct sqlite3;

namespace engine {

class GameServicesStore {
public:
    static constexpr const char* FileName = "games-services.sqlite3";
    static constexpr const char* LogTag = "GameServices";

    // Opens (creating when missing) the store at path; ":memory:" keeps it in memory. A file
    // there that is no database (or no file) is moved aside and a new store begun.
    explicit GameServicesStore(const std::string& path);
    ~GameServicesStore();
    GameServicesStore(const GameServicesStore&) = delete;
    GameServicesStore& operator=(const GameServicesStore&) = delete;

    // The process-wide store: FileName in the data folder, opened on first use (in memory when
    // the data folder is not known). Use() installs another (tests); Use(nullptr) goes back.
    static GameServicesStore& Main();
    static void Use(GameServicesStore* store);
    // Flush() of the process-wide store, when one is open (a quit or a pause).
    static int FlushMain();

    bool isOpen() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }
    const std::string& lastError() const { return lastError_; }
    bool debugLogging = false;  // logs every request and answer

    GameServicesSignIn& signIn() { return signIn_; }
    const GameServicesSignIn& signIn() const { return signIn_; }
    GameServicesAchievements& achievements() { return achievements_; }
    const GameServicesAchievements& achievements() const { return achievements_; }
    GameServicesLeaderboards& leaderboards() { return leaderboards_; }
    const GameServicesLeaderboards& leaderboards() const { return leaderboards_; }
    GameServicesSavedGames& savedGames() { return savedGames_; }
    const GameServicesSavedGames& savedGames() const { return savedGames_; }

    // --- Delivery on the main loop ---
    // Queues an answer and makes sure the running frame loop delivers it.
    void Post(std::function<void()> job);
    // Runs the requests queued so far (not those they queue in turn), their writes in one
    // commit; returns how many ran.
    int DeliverPending();
    // Delivers until nothing is queued (answers that queue more are delivered too, up to a
    // bound against a request that queues itself again every time); returns how many ran.
    int Flush();
    size_t pendingCount() const { return pending_.size(); }
    // Commits made to the file since it was opened.
    long commits() const { return commits_; }

    // --- Who is signed in (the sign-in service starts and ends the session) ---
    bool IsAuthenticated() const { return authenticated_; }
    const std::string& playerId() const { return playerId_; }

    // The clock the leaderboard spans and the saved games are measured with (seconds since
    // 1970); tests move it.
    using Clock = std::function<int64_t()>;
    void SetClock(Clock clock) { clock_ = std::move(clock); }
    int64_t Now() const;

private:
    friend class GameServicesSignIn;
    friend class GameServicesAchievements;
    friend class GameServicesLeaderboards;
    friend class GameServicesSavedGames;

    void Open();
    // One attempt to open the store and lay out its tables: SQLITE_OK, or the primary result
    // code of the failure (its text in lastError_).
    int OpenOnce();
    // Moves the file at path_ (and its write-ahead log) aside; the new path, or empty.
    std::string MoveBrokenAside(const std::string& fault);
    bool Exec(const char* sql);
    // Keeps the reason of the failure that just happened and logs it after what.
    void Fail(const std::string& what);
    void Refuse(const std::string& what, const std::string& reason);
    void LogRequest(const std::string& text) const;
    // Runs body inside BEGIN IMMEDIATE ... COMMIT (a savepoint while a delivery's transaction
    // is open); rolls back and returns false when body or the commit fails.
    bool InTransaction(const std::function<bool()>& body);
    // The same, synced to disk at its commit: for what the player cannot earn again (saved games).
    bool InDurableTransaction(const std::function<bool()>& body);
    void StartSession(const std::string& playerId);
    void EndSession();
    sqlite3* db() const { return db_; }
    static int CountCommit(void* store);

    std::string path_;
    sqlite3* db_ = nullptr;
    std::string lastError_;
    std::deque<std::function<void()>> pending_;
    bool batchOpen_ = false;     // a delivery's transaction is open
    bool batchDurable_ = false;  // and a write in it must be on disk once it is committed
    long commits_ = 0;
    bool authenticated_ = false;
    std::string playerId_;
    Clock clock_;
    GameServicesSignIn signIn_{*this};
    GameServicesAchievements achievements_{*this};
    GameServicesLeaderboards leaderboards_{*this};
    GameServicesSavedGames savedGames_{*this};
};

}  // namespace engine
