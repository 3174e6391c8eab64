/*
 * Builds the store's key names by plain joining, with no check on identifiers or numbers. The
 * per-level functions all go through Level; the others join their own text. Values are found again
 * by these exact strings, so a changed spelling cuts the game off from what is already saved.
 */
#include "game/savedata/StorageKeys.h"

namespace dirtline {

namespace StorageKeys {

// No separator is added, so the suffix brings its own underscore: "dune_1" and "_highScore" give
// "Leveldune_1_highScore".
std::string Level(const std::string& levelId, const std::string& suffix) { return "Level" + levelId + suffix; }
std::string LevelCompleted(const std::string& levelId) { return Level(levelId, "_levelCompleted"); }
std::string TargetTrick(const std::string& levelId, int d) { return Level(levelId, "_targetTrick" + std::to_string(d)); }
std::string TrickScore(const std::string& levelId, int d) { return Level(levelId, "_trickScore" + std::to_string(d)); }
std::string LevelScore(const std::string& levelId, int d) { return Level(levelId, "_levelScore" + std::to_string(d)); }
std::string Difficulty(const std::string& levelId) { return Level(levelId, "_difficulty"); }
std::string HighScore(const std::string& levelId) { return Level(levelId, "_highScore"); }
std::string MediumChallengesUnlocked(const std::string& levelId) { return Level(levelId, "_mediumChallengesUnlocked"); }
std::string HardChallengesUnlocked(const std::string& levelId) { return Level(levelId, "_hardChallengesUnlocked"); }
std::string AllChallengeCompleted(const std::string& levelId) { return Level(levelId, "_allChallengeCompleted"); }
// Takes the scene name, "1_starter", not the level identifier "starter_1".
std::string FinishedWithoutCrashing(const std::string& sceneName) { return sceneName + "_finished_without_crashing"; }
std::string DiffUnlocked(int difficulty) { return "diff" + std::to_string(difficulty) + "Unlocked"; }
std::string UnlockWorld(int world) { return "unlockWorld" + std::to_string(world); }
std::string Tutorial(int n) { return "Tutorial " + std::to_string(n); }

}  // namespace StorageKeys

}  // namespace dirtline
