/*
 * Turns what the player lands into progress reports to the game services. ConnectPlayer hangs
 * hooks on the player's components; during a run they feed the live Instance, which counts tricks
 * and matches scored lines, and at the level end ReportAchievements sends the results and clears
 * the run. Most reports pass through the service's achievement list, which is static state filled
 * by an asynchronous load after sign-in. Reports made while signed in but before that list exists
 * wait in a queue, and those made without a sign-in are dropped. The two finished-runs
 * achievements bypass the list.
 */
#include "game/achievements/AchievementManager.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "engine/core/FirstInstance.h"
#include "game/achievements/GPGSIds.h"
#include "game/controls/inputManager.h"
#include "game/progression/challengeController.h"
#include "game/riding/EndOfLevelController.h"
#include "game/savedata/GameData.h"
#include "game/savedata/StorageKeys.h"
#include "game/trick-catalogue/TrickCatalogue.h"
#include "game/tricks/ScoreController.h"
#include "game/tricks/trickController.h"

namespace dirtline {

namespace {

// Progress is a percentage, so a trick run, which is either earned or not, is always sent as this
// value.
constexpr double complete = 100.0;
// The targets by which reportRunsProgress picks its achievement; any other target is ignored
// there.
constexpr int fewerRuns = 500;
constexpr int moreRuns = 1000;

// A load of the player's achievements is on its way; reports wait for it.
bool loadInFlight = false;
// Pairs of identifier and percentage, in the order they were reported. The load's callback empties
// it whether the load succeeds or fails.
std::vector<std::pair<std::string, double>> waitingForList;

// Drops the report when there is no list, when the service does not list the id, or when it is
// already completed. Marking completion locally stops repeats within the session: after 3000 of
// 3000 spins sends 100, a later total of 3100 (103 percent) is not sent.
void SubmitIfListed(const std::string& id, double progress) {
    auto& list = AchievementManager::_achievements;
    if (!list) return;
    auto it = std::find_if(list->begin(), list->end(), [&](const engine::AchievementState& a) { return a.id == id; });
    if (it == list->end() || it->completed) return;
    engine::GameServicesStore::Main().achievements().ReportProgress(id, progress);
    // The service completes an achievement at 100; the list read at sign-in is kept in step.
    if (progress >= complete) it->completed = true;
}

// Find's result is dereferenced unchecked, so every id given here must exist in the trick
// catalogue.
TrickSegment Segment(int frontflips, int backflips, int spins, std::initializer_list<int> trickIds) {
    std::vector<Trick> tricks;
    for (int id : trickIds) tricks.push_back(*TrickCatalogue::Find(id));
    return TrickSegment(frontflips, backflips, spins, std::move(tricks), true);
}

// Leaves the three completed flags as the type sets them; only the texts, the identifier and the
// target lines are filled in.
TrickRunAchievement TrickRun(std::string name, const char* id, std::string description, TrickLine a, TrickLine b,
                             TrickLine c) {
    TrickRunAchievement r;
    r.AchievementName = std::move(name);
    r.AchievementID = id;
    r.AchievementDescription = std::move(description);
    r.targetTrick1 = std::move(a);
    r.targetTrick2 = std::move(b);
    r.targetTrick3 = std::move(c);
    return r;
}

}  // namespace

// A duplicate returns before touching the services, so the definitions and the sign-in come from
// the winning instance alone. The callback captures nothing and calls a static method, so it does
// not depend on this object still existing when the sign-in answers.
void AchievementManager::Awake() {
    if (!engine::FirstInstanceWins(Instance, *this)) return;
    engine::GameServicesStore& services = engine::GameServicesStore::Main();
    services.achievements().DefineAchievements(Definitions());
    services.signIn().Authenticate([](engine::GameServicesStatus status) {
        if (status == engine::GameServicesStatus::Success) LoadAchievements();
    });
}

// A duplicate is destroyed too, and must not wipe the list and queue that belong to the live
// manager; hence the check before anything is cleared.
void AchievementManager::OnDestroy() {
    if (Instance != this) return;
    Instance = nullptr;
    _achievements.reset();
    waitingForList.clear();
}

// One load at a time: several reports made in a row at a level end share the load that the first
// one started.
void AchievementManager::LoadAchievements() {
    if (loadInFlight) return;
    loadInFlight = true;
    engine::GameServicesStore::Main().achievements().LoadAchievements(
        [](engine::GameServicesStatus status, std::vector<engine::AchievementState> list) {
            // The flag and the queue are cleared before the status is checked. A failed load
            // therefore discards its waiting reports, and the next report can start a fresh load.
            // For the counters little is lost, since their stored totals are reported again at the
            // next level end.
            loadInFlight = false;
            std::vector<std::pair<std::string, double>> waiting = std::exchange(waitingForList, {});
            if (status != engine::GameServicesStatus::Success) return;
            _achievements = std::move(list);
            for (const auto& [id, progress] : waiting) SubmitIfListed(id, progress);
        });
}

// --- Trick runs ---

bool AchievementManager::CheckTrickMatch(const TrickLine& target, const TrickLine& line) {
    return LinesMatch(line, target);
}

// Every target is tested against every line, so the three may be landed in any order and on
// separate lines.
void AchievementManager::CheckTrick(const TrickLine& line) {
    for (TrickRunAchievement& a : trickRunAchievements) {
        if (CheckTrickMatch(a.targetTrick1, line)) a.trick1Completed = true;
        if (CheckTrickMatch(a.targetTrick2, line)) a.trick2Completed = true;
        if (CheckTrickMatch(a.targetTrick3, line)) a.trick3Completed = true;
        // The flags stay set until Reset, so each later line would find the run complete again;
        // the search keeps the identifier from being queued twice.
        if (a.AllCompleted() && std::find(achievementsToReport.begin(), achievementsToReport.end(), a.AchievementID) ==
                                    achievementsToReport.end()) {
            LogInfo("Add this to the achievements: " + a.AchievementID);
            achievementsToReport.push_back(a.AchievementID);
        }
    }
}

// --- Reports ---

void AchievementManager::SubmitAchievementIfNotCompleted(const std::string& id, double progress) {
    if (_achievements) {
        SubmitIfListed(id, progress);
        return;
    }
    // Signed in since this manager was made (the sign-in at creation failed or came first):
    // read the list now and send this report when it arrives.
    if (engine::GameServicesStore::Main().IsAuthenticated()) {
        waitingForList.emplace_back(id, progress);
        LoadAchievements();
    }
}

void AchievementManager::ReportProgress(const std::string& id, double progress) {
    engine::GameServicesStore::Main().achievements().ReportProgress(id, progress);
}

// The new total is stored before the report, so it grows even when the report is dropped. With
// 1485 spins stored and 15 in this run, 1500 is saved and 1500 * 100 / 3000 = 50 is sent.
void AchievementManager::ReportTotal(const char* key, int thisRun, int target, const char* id) {
    GameData& data = GameData::Main();
    const int total = data.GetInt(key, 0) + thisRun;
    data.SetInt(key, total);
    // Whole percent, rounded down; above 100 is passed on as it is.
    if (total != 0) SubmitAchievementIfNotCompleted(id, static_cast<double>(static_cast<int64_t>(total) * 100 / target));
}

void AchievementManager::ReportAchievements() {
    for (const std::string& id : achievementsToReport) SubmitAchievementIfNotCompleted(id, complete);
    ReportTotal(StorageKeys::numOfSpins, numSpinsThisRun, spinsForAchievement, GPGSIds::achievement_spin_count);
    ReportTotal(StorageKeys::numBarspinsCompleted, numBarspinsThisRun, barspinsForAchievement,
                GPGSIds::achievement_barspin_count);
    ReportTotal(StorageKeys::numTablesCompleted, numTablesThisRun, tablesForAchievement,
                GPGSIds::achievement_table_count);
    // The run is in the totals now; the next level end must not add it again.
    Reset();
}

// Also runs on a restart, which throws away trick runs that were earned but had not reached the
// level end.
void AchievementManager::Reset() {
    numSpinsThisRun = 0;
    numBarspinsThisRun = 0;
    numTablesThisRun = 0;
    for (TrickRunAchievement& a : trickRunAchievements) a.ClearCompleted();
    achievementsToReport.clear();
}

// --- The game's achievements ---

std::vector<TrickRunAchievement> AchievementManager::AuthoredTrickRunAchievements() {
    // Segment takes frontflips, backflips, spins and trick ids, with one spin standing for 360
    // degrees: {0, 0, 2, {}} is a plain 720. A target of two segments, such as Barspin to Manual,
    // matches only a line of exactly those two in that order.
    return {
        TrickRun("Table Manners", GPGSIds::achievement_table_manners,
                 "Land a Table, a 360 Table and a Backflip One hand table in one run.", {Segment(0, 0, 0, {15})},
                 {Segment(0, 0, 1, {15})}, {Segment(0, 1, 0, {16})}),
        TrickRun("Whip Smart", GPGSIds::achievement_whip_smart,
                 "Land a Tailwhip, a Double Tailwhip and a Frontflip Tailwhip in one run.", {Segment(0, 0, 0, {29})},
                 {Segment(0, 0, 0, {30})}, {Segment(1, 0, 0, {29})}),
        TrickRun("Handlebar Hero", GPGSIds::achievement_handlebar_hero,
                 "Land a Barspin, a 360 Barspin and a Barspin to Manual in one run.", {Segment(0, 0, 0, {24})},
                 {Segment(0, 0, 1, {24})}, {Segment(0, 0, 0, {24}), Segment(0, 0, 0, {9})}),
        TrickRun("Rail Rider", GPGSIds::achievement_rail_rider, "Land a 50-50, a Feeble and a Smith in one run.",
                 {Segment(0, 0, 0, {6})}, {Segment(0, 0, 0, {7})}, {Segment(0, 0, 0, {8})}),
        TrickRun("Spin Cycle", GPGSIds::achievement_spin_cycle, "Land a 360, a 720 and a 1080 in one run.",
                 {Segment(0, 0, 1, {})}, {Segment(0, 0, 2, {})}, {Segment(0, 0, 3, {})}),
        TrickRun("Flip Side", GPGSIds::achievement_flip_side,
                 "Land a Backflip, a Frontflip and a Double Backflip in one run.", {Segment(0, 1, 0, {})},
                 {Segment(1, 0, 0, {})}, {Segment(0, 2, 0, {})}),
    };
}

std::vector<engine::AchievementDefinition> AchievementManager::Definitions() {
    // The counts in these texts repeat the targets in the header and the two run thresholds above;
    // change them together.
    std::vector<engine::AchievementDefinition> all = {
        {GPGSIds::achievement_spin_count, "Dizzy", "Land 3000 spins."},
        {GPGSIds::achievement_barspin_count, "Bar Fly", "Land 1000 Barspins."},
        {GPGSIds::achievement_table_count, "Table Top", "Land 500 Tables."},
        {GPGSIds::achievement_500_runs, "Regular", "Finish 500 runs."},
        {GPGSIds::achievement_1000_runs, "Lifer", "Finish 1000 runs."},
    };
    for (const TrickRunAchievement& a : AuthoredTrickRunAchievements())
        all.push_back({a.AchievementID, a.AchievementName, a.AchievementDescription});
    return all;
}

// --- In the scenes ---

AchievementManager* AchievementManager::AddToScene(engine::Runtime& runtime) {
    // The trick runs are filled in after the component is added; Awake does not need them, as
    // Definitions builds its own copy.
    auto* manager = runtime.CreateObject(objectName)->AddComponent<AchievementManager>();
    manager->trickRunAchievements = AuthoredTrickRunAchievements();
    return manager;
}

AchievementManager* AchievementManager::Ensure(engine::Runtime& runtime) {
    return Instance ? Instance : AddToScene(runtime);
}

// The hooks capture no manager and look up Instance at each call, so they stay valid when the
// manager is destroyed or replaced, and do nothing while there is none. A component the player
// lacks is skipped.
void AchievementManager::ConnectPlayer(engine::GameObject& player) {
    if (auto* tricks = player.GetComponent<trickController>()) {
        tricks->achievementLogSpin = [] {
            if (Instance) Instance->LogSpin();
        };
        tricks->achievementLogBarspin = [] {
            if (Instance) Instance->LogBarspin();
        };
        tricks->achievementLogTable = [] {
            if (Instance) Instance->LogTable();
        };
    }
    if (auto* score = player.GetComponent<ScoreController>())
        score->checkTrickAchievements = [](const TrickLine& line) {
            if (Instance) Instance->CheckTrick(line);
        };
    if (auto* challenges = player.GetComponent<challengeController>())
        challenges->resetAchievementRun = [] {
            if (Instance) Instance->Reset();
        };
    if (auto* input = player.GetComponent<inputManager>())
        input->resetAchievementRun = [] {
            if (Instance) Instance->Reset();
        };
    if (auto* end = player.GetComponent<EndOfLevelController>()) {
        end->ReportAchievements = [] {
            if (Instance) Instance->ReportAchievements();
        };
        // Needs no live manager, because ReportProgress is static and goes straight to the
        // service.
        end->reportRunsProgress = [](int target, double percent) {
            if (target == fewerRuns) ReportProgress(GPGSIds::achievement_500_runs, percent);
            if (target == moreRuns) ReportProgress(GPGSIds::achievement_1000_runs, percent);
        };
    }
    // A new level is a new run.
    if (Instance) Instance->Reset();
}

}  // namespace dirtline
