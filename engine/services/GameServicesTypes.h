#pragma once
// The values the game-services client answers with: outcomes, players, scores, achievements and
// saved games. Shared by the store and its four services, and by the game that calls them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Outcome of a sign-in, an open, a commit, a read or a load.
enum class GameServicesStatus {
    Success,
    Canceled,        // the player turned the request down
    InternalError,   // the store could not do it
    NotAuthorized,   // nobody is signed in
    NotFound,        // no such saved game, board or achievement
};

const char* StatusName(GameServicesStatus status);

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

}  // namespace engine
