#pragma once
// The names under which the game keeps its integers. Per-level keys are "Level" + the level
// identifier + a suffix; the no-crash key is the level's scene name + a suffix.
#include <string>

namespace dirtline {

namespace StorageKeys {

// Per-level progress; d is the challenge tier, 1 to 3.
std::string Level(const std::string& levelId, const std::string& suffix);
std::string LevelCompleted(const std::string& levelId);
std::string TargetTrick(const std::string& levelId, int d);
std::string TrickScore(const std::string& levelId, int d);
std::string LevelScore(const std::string& levelId, int d);
std::string Difficulty(const std::string& levelId);  // 0 or 1 easy, 2 medium, 3 hard
std::string HighScore(const std::string& levelId);
std::string MediumChallengesUnlocked(const std::string& levelId);
std::string HardChallengesUnlocked(const std::string& levelId);
std::string AllChallengeCompleted(const std::string& levelId);
// Finished in the current no-crash streak, by scene name ("1_starter_finished_without_crashing").
std::string FinishedWithoutCrashing(const std::string& sceneName);
// "diff2Unlocked" to "diff5Unlocked", "unlockWorld2" to "unlockWorld5".
std::string DiffUnlocked(int difficulty);
std::string UnlockWorld(int world);
// "Tutorial 1" to "Tutorial 5".
std::string Tutorial(int n);

// Unlocks and options.
inline constexpr const char* boostRacerUnlock = "boostRacerUnlock";
inline constexpr const char* oppoSpinUnlocked = "oppoSpinUnlocked";
inline constexpr const char* advancedGrindsUnlocked = "advancedGrindsUnlocked";
inline constexpr const char* advancedGrindsEnabled = "advancedGrindsEnabled";
inline constexpr const char* glitchModeUnlocked = "glitchModeUnlocked";
inline constexpr const char* glitchModeEnabled = "glitchModeEnabled";
// 0 hides the rider's ghost (the best run ridden alongside); missing counts as on.
inline constexpr const char* ghostEnabled = "ghostEnabled";
inline constexpr const char* hasPlayedBefore = "hasPlayedBefore";
inline constexpr const char* sfxAndAudioToggled = "sfxAndAudioToggled";
inline constexpr const char* sfxToggled = "sfxToggled";
inline constexpr const char* muteToggled = "muteToggled";
inline constexpr const char* bikeModel = "bikeModel";
inline constexpr const char* riderModel = "riderModel";
// Counters.
inline constexpr const char* TotalProgress = "TotalProgress";
inline constexpr const char* numRunsCompleted = "numRunsCompleted";
inline constexpr const char* levelsCompletedWithoutCrashing = "levelsCompletedWithoutCrashing";
inline constexpr const char* zorvane_challenge_completed = "zorvane_challenge_completed";
inline constexpr const char* numOfSpins = "numOfSpins";
inline constexpr const char* numBarspinsCompleted = "numBarspinsCompleted";
inline constexpr const char* numTablesCompleted = "numTablesCompleted";
inline constexpr const char* numOfSlams = "numOfSlams";

// Kept only in the platform preference store, never in the game data.
inline constexpr const char* HasTransferredPlayerPrefs = "HasTransferredPlayerPrefs";
inline constexpr const char* graphicsQuality = "graphicsQuality";

}  // namespace StorageKeys

}  // namespace dirtline
