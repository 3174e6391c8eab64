#pragma once
// The game-services client, kept on the device: the signed-in player, achievements,
// leaderboards and saved games in one SQLite file in the data folder ("games-services.sqlite3"),
// so all of it works offline and persists between runs.
//
// Requests that the outside service would answer later are queued and answered from the main
// loop: the frame calls DeliverPending() at its start (GameServicesFrame), never from inside the
// request itself. The work of a queued request (sign-in, commit, read, ...) is done when it is
// delivered, in the order the requests were made. Synchronous queries (IsAuthenticated, player)
// answer at once. Every statement uses bound parameters; every write runs in a transaction.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct sqlite3;

namespace engine {

// Outcome of a sign-in, an open, a commit, a read or a load.
enum class GameServicesStatus {
    Success,
    Canceled,        // the player turned the request down
    InternalError,   // the store could not do it
    NotAuthorized,   // nobody is signed in
    NotFound,        // no such saved game, board or achievement
};

// Outcome of a screen the service shows (leaderboards, achievements, consent).
enum class GameServicesUIStatus {
    Valid = 1,
    InternalError = -2,
    NotAuthorized = -3,
    UserClosedUI = -6,
};

enum class LeaderboardTimeSpan { Daily = 1, Weekly = 2, AllTime = 3 };
enum class LeaderboardCollection { Public, Friends };

// How an open settles two copies of a saved game (the device's and a pending one).
enum class SavedGameConflictStrategy { UseLongestPlaytime, UseMostRecentlySaved, UseOriginal, UseUnmerged };

struct GameServicesPlayer {
    std::string id;
    std::string displayName;
};

// What the player answers to an interactive sign-in; the device's one player accepts unless
// a different answer is installed (SetSignInPrompt).
struct GameServicesSignInAnswer {
    GameServicesStatus status = GameServicesStatus::Success;
    GameServicesPlayer player{"local-player", "Player"};
};

struct LeaderboardScore {
    std::string leaderboardId;
    std::string userId;
    std::string userName;
    int64_t value = 0;
    int64_t rank = 0;          // 1 for the best score of the span
    int64_t timestamp = 0;     // seconds since 1970 of the submission that holds the best
};

struct LeaderboardScores {
    GameServicesStatus status = GameServicesStatus::Success;
    std::vector<LeaderboardScore> scores;
    std::optional<LeaderboardScore> playerScore;  // the signed-in player's own entry, when any
    int64_t totalCount = 0;                       // entries on the board for that span
};

struct AchievementDefinition {
    std::string id;
    std::string name;
    std::string description;
};

struct AchievementState {
    std::string id;
    std::string name;
    std::string description;
    double percentCompleted = 0.0;  // the highest progress reported, 0 to 100
    bool completed = false;
    int64_t lastUpdated = 0;        // seconds since 1970
};

struct SavedGameMetadata {
    std::string name;
    double totalPlayedSeconds = 0.0;
    int64_t lastModified = 0;   // seconds since 1970
    std::string description;
    bool isOpen = false;
    int64_t dataSize = 0;
};

// A change to apply with a commit; a field left empty keeps the stored value.
struct SavedGameMetadataUpdate {
    std::optional<double> totalPlayedSeconds;
    std::optional<std::string> description;
};

class GameServicesStore {
public:
    static constexpr const char* FileName = "games-services.sqlite3";

    // Opens (creating when missing) the store at path; ":memory:" keeps it in memory.
    explicit GameServicesStore(const std::string& path);
    ~GameServicesStore();
    GameServicesStore(const GameServicesStore&) = delete;
    GameServicesStore& operator=(const GameServicesStore&) = delete;

    // The process-wide store: FileName in the data folder, opened on first use (in memory when
    // the data folder is not known). Use() installs another (tests); Use(nullptr) goes back.
    static GameServicesStore& Main();
    static void Use(GameServicesStore* store);

    bool isOpen() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }
    const std::string& lastError() const { return lastError_; }
    bool debugLogging = false;  // logs every request and answer

    // --- Delivery on the main loop ---
    // Queues an answer and makes sure the running frame loop delivers it.
    void Post(std::function<void()> job);
    // Runs the requests queued so far (not those they queue in turn); returns how many ran.
    int DeliverPending();
    size_t pendingCount() const { return pending_.size(); }

    // --- Players and sign-in ---
    using SignInPrompt = std::function<GameServicesSignInAnswer()>;
    void SetSignInPrompt(SignInPrompt prompt);  // empty: the device's player accepts
    // Interactive: asks the player, remembers the answer's player as signed in on success.
    void SignIn(std::function<void(GameServicesStatus)> done);
    // Silent: signs the remembered player back in; Canceled when nobody has signed in here or
    // the player signed out.
    void Authenticate(std::function<void(GameServicesStatus)> done);
    void SignOut();
    bool IsAuthenticated() const { return authenticated_; }
    std::optional<GameServicesPlayer> CurrentPlayer() const;
    // Profiles of the given players, in the order asked; unknown ids are left out.
    void LoadUsers(const std::vector<std::string>& ids, std::function<void(std::vector<GameServicesPlayer>)> done);
    // Friends of the signed-in player. Access must be granted first: until it is, the status
    // is Canceled and ShowFriendsConsent() asks the player (who accepts unless told otherwise).
    enum class FriendsAccess { ResolutionRequired, Granted, NotAuthorized };
    FriendsAccess GetLastFriendsAccess() const;
    void ShowFriendsConsent(std::function<void(GameServicesUIStatus)> done);
    void SetFriendsConsentAnswer(GameServicesUIStatus answer) { friendsConsentAnswer_ = answer; }
    void AddFriend(const GameServicesPlayer& friendPlayer);  // both profiles are kept
    void LoadFriends(std::function<void(GameServicesStatus, std::vector<GameServicesPlayer>)> done);

    // --- Achievements ---
    // The game's achievements; defining keeps progress already made. Unknown ids are refused.
    bool DefineAchievements(const std::vector<AchievementDefinition>& definitions);
    void LoadAchievements(std::function<void(GameServicesStatus, std::vector<AchievementState>)> done);
    // Progress in percent; the highest report is kept, 100 or more completes it.
    void ReportProgress(const std::string& achievementId, double percent, std::function<void(bool)> done = {});
    void Unlock(const std::string& achievementId, std::function<void(bool)> done = {});
    std::vector<AchievementState> ListAchievements() const;  // at once, for the signed-in player
    // The service's achievements screen. Without a screen installed (SetAchievementsScreen) the
    // list goes to the log. The screen draws on ListAchievements.
    using AchievementsScreen = std::function<GameServicesUIStatus()>;
    void SetAchievementsScreen(AchievementsScreen screen) { achievementsScreen_ = std::move(screen); }
    void ShowAchievementsUI(std::function<void(GameServicesUIStatus)> done = {});

    // --- Leaderboards ---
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
    // The clock the spans are measured with (seconds since 1970); tests move it.
    using Clock = std::function<int64_t()>;
    void SetClock(Clock clock) { clock_ = std::move(clock); }
    int64_t Now() const;

    // --- Saved games ---
    // Opens (creating when missing) the signed-in player's saved game. A copy left pending by an
    // interrupted commit is settled with the strategy, and the loser is dropped.
    void OpenWithAutomaticConflictResolution(const std::string& name, SavedGameConflictStrategy strategy,
                                             std::function<void(GameServicesStatus, SavedGameMetadata)> done);
    // Replaces the data of an open saved game and applies the metadata update; closes it.
    void CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update, const std::string& data,
                      std::function<void(GameServicesStatus, SavedGameMetadata)> done);
    void ReadBinaryData(const SavedGameMetadata& game, std::function<void(GameServicesStatus, std::string)> done);
    void Delete(const SavedGameMetadata& game);
    // Leaves data as a second copy of the saved game beside the stored one, as another device's
    // upload does: the next open settles the two.
    bool AddConflictingCopy(const std::string& name, const std::string& data, double totalPlayedSeconds);
    std::vector<SavedGameMetadata> ListSavedGames() const;

private:
    void Open();
    bool Exec(const char* sql);
    void Fail(const std::string& what);
    void LogRequest(const std::string& text) const;
    // Runs body inside BEGIN IMMEDIATE ... COMMIT; rolls back and returns false when body or
    // the commit fails.
    bool InTransaction(const std::function<bool()>& body);
    std::optional<GameServicesPlayer> RememberedPlayer() const;
    bool RememberPlayer(const GameServicesPlayer& player, bool signedIn);
    bool FinishOpen(const std::string& name, SavedGameConflictStrategy strategy, SavedGameMetadata& out);
    LeaderboardScores QueryScores(const std::string& leaderboardId, LeaderboardTimeSpan span,
                                  LeaderboardCollection collection, int64_t startRank, int count, bool centred);

    std::string path_;
    sqlite3* db_ = nullptr;
    std::string lastError_;
    std::deque<std::function<void()>> pending_;
    bool authenticated_ = false;
    std::string playerId_;
    std::set<std::string> openGames_;  // saved games opened and not yet committed
    SignInPrompt signInPrompt_;
    GameServicesUIStatus friendsConsentAnswer_ = GameServicesUIStatus::Valid;
    LeaderboardScreen leaderboardScreen_;
    AchievementsScreen achievementsScreen_;
    Clock clock_;
};

}  // namespace engine
