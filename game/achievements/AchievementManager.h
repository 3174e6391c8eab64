#pragma once
// The achievements' long-lived component. It counts spins, barspins and tables in the current
// run, recognises trick-run achievements (three given lines, each landed as a whole line), and at
// every finished level adds the run's counts to the stored totals and reports progress to the
// game services. The first instance wins and lives to the end of the process; later duplicates
// destroy themselves. It signs in silently when it is created and reads the player's
// achievements once; until that list is there nothing is reported (the stored totals still grow).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/GameServicesStore.h"
#include "game/achievements/TrickRunAchievement.h"
#include "game/trick-catalogue/TrickSegment.h"

namespace dirtline {

class AchievementManager : public engine::Component {
public:
    static constexpr const char* objectName = "AchievementManager";
    static constexpr int spinsForAchievement = 3000;
    static constexpr int barspinsForAchievement = 1000;
    static constexpr int tablesForAchievement = 500;

    static inline AchievementManager* Instance = nullptr;
    // The service's achievements (identifier and completed flag), once loaded after sign-in.
    static inline std::optional<std::vector<engine::AchievementState>> _achievements;

    std::vector<TrickRunAchievement> trickRunAchievements;
    std::vector<std::string> achievementsToReport;  // trick-run achievements earned, not yet reported
    int numSpinsThisRun = 0;
    int numBarspinsThisRun = 0;
    int numTablesThisRun = 0;

    void LogSpin() { ++numSpinsThisRun; }
    void LogBarspin() { ++numBarspinsThisRun; }
    void LogTable() { ++numTablesThisRun; }

    // A scored line: marks every trick-run target it matches, and queues an achievement once
    // all three of its lines have been landed.
    void CheckTrick(const TrickLine& line);
    // The same number of segments and, segment by segment, the same flips, spins and trick ids.
    static bool CheckTrickMatch(const TrickLine& target, const TrickLine& line);
    // At the end of a finished level: the queued trick runs, then the three counters added to
    // their totals and reported. The run state is cleared afterwards, so a run is counted once.
    void ReportAchievements();
    // Clears the run: the three counters, the trick-run flags and the queue.
    void Reset();
    // Reports progress for an achievement the service lists and has not completed.
    void SubmitAchievementIfNotCompleted(const std::string& id, double progress);
    // Reports progress straight to the service, with no check (the runs achievements).
    static void ReportProgress(const std::string& id, double progress);

    // The game's trick-run achievements, as the scenes set them.
    static std::vector<TrickRunAchievement> AuthoredTrickRunAchievements();
    // Every achievement of the game with its name and description, as the console defines them.
    static std::vector<engine::AchievementDefinition> Definitions();

    // Adds the persistent manager object with the authored trick runs to the scene being built.
    // Returns the new component; a duplicate of a live manager destroys itself when it wakes.
    static AchievementManager* AddToScene(engine::Runtime& runtime);
    // The manager for a scene that may have been opened directly: the live one, or a new one.
    static AchievementManager* Ensure(engine::Runtime& runtime);
    // Connects a level's player ("2. Player") to the achievements: the trick counters, the
    // scored lines, the restart, and the level end. The calls go to whichever manager is live
    // when they happen.
    static void ConnectPlayer(engine::GameObject& player);

private:
    void Awake() override;
    void OnDestroy() override;
    // Adds this run's count to the stored total and reports the percentage of the target.
    void ReportTotal(const char* key, int thisRun, int target, const char* id);
    static void LoadAchievements();
};

}  // namespace dirtline
