/*
 * Keeps four done flags for the level being played and turns them into saved values, a total and
 * an unlock. Start takes the challenge from the game manager, picks the tier and loads the flags.
 * During play the check methods and SetLevelCompleted raise flags and pass each newly met key to
 * Met. At the level's end SaveCompletedChallenges writes the flags and may move the stored tier
 * up, while ChallengeUnlock compares the total with the manager's unlock list.
 */
#include "game/progression/challengeController.h"

#include "game/progression/GameManager.h"
#include "game/savedata/GameData.h"
#include "game/savedata/StorageKeys.h"

namespace dirtline {

std::string challengeController::LevelId() const {
    return GameManager::Instance ? GameManager::Instance->levelIdentifier : std::string();
}

void challengeController::Start() {
    GameManager* manager = GameManager::Instance;
    currentChallenge = manager ? manager->currentLevelChallenges : nullptr;
    // A default challenge keeps the pointer set when there is no manager or no level. Its score
    // thresholds are 0.
    if (!currentChallenge) currentChallenge = std::make_shared<LevelChallenge>();
    // The tier has to be known before the flags are read, because three of the four keys are built
    // from it.
    SetChallengeDifficulty();
    SetCompletedChallenges();
}

void challengeController::SetChallengeDifficulty() {
    int stored = GameData::Main().GetInt(StorageKeys::Difficulty(LevelId()), 0);
    // Anything but 2 or 3 reads as tier 1, so a missing value (0) and a stray 7 both give 1.
    currentChallengeDifficulty = stored == 2 || stored == 3 ? stored : 1;
}

void challengeController::SetCompletedChallenges() {
    GameData& data = GameData::Main();
    const std::string id = LevelId();
    const int d = currentChallengeDifficulty;
    // Flags are only raised here, never lowered, so a caller that wants a fresh reading must clear
    // them first, as Reset does. This key has no tier: finishing the level once counts for all
    // three.
    if (data.GetInt(StorageKeys::LevelCompleted(id), 0) == 1) levelCompleted = true;
    if (data.GetInt(StorageKeys::TargetTrick(id, d), 0) == 1) levelTrickCompleted = true;
    if (data.GetInt(StorageKeys::TrickScore(id, d), 0) == 1) levelTrickScoreCompleted = true;
    if (data.GetInt(StorageKeys::LevelScore(id, d), 0) == 1) levelScoreCompleted = true;
}

void challengeController::Met(const std::string& key, int announcement) {
    metThisRun.push_back(key);
    // Type 0 means no announcement. The key is recorded either way, even before the display is
    // connected.
    if (announcement && challengeTextTweenIn) challengeTextTweenIn(announcement);
}

void challengeController::CheckTrick(const TrickLine& line) {
    // The flag doubles as a guard: once it is up, later lines are ignored and the key is not
    // recorded twice.
    if (levelTrickCompleted || !currentChallenge) return;
    const TrickLine& target = currentChallenge->TargetTrick(currentChallengeDifficulty);
    // A challenge with no target line can never be met.
    if (target.empty() || !LinesMatch(line, target)) return;
    levelTrickCompleted = true;
    Met(StorageKeys::TargetTrick(LevelId(), currentChallengeDifficulty), targetTrickAnnouncement);
}

void challengeController::CheckTrickScore(float score) {
    if (levelTrickScoreCompleted || !currentChallenge) return;
    // The score must be strictly above the threshold: with 5000, a score of 5000 fails and 5001
    // passes. Comparing as double keeps the integer threshold exact, where float would round
    // values above 16777216. The negated form also turns away a NaN score.
    if (!(static_cast<double>(score) > currentChallenge->TrickScore(currentChallengeDifficulty))) return;
    levelTrickScoreCompleted = true;
    Met(StorageKeys::TrickScore(LevelId(), currentChallengeDifficulty), trickScoreAnnouncement);
}

void challengeController::CheckLevelScore(float score) {
    if (levelScoreCompleted || !currentChallenge) return;
    if (!(static_cast<double>(score) > currentChallenge->LevelScore(currentChallengeDifficulty))) return;
    levelScoreCompleted = true;
    Met(StorageKeys::LevelScore(LevelId(), currentChallengeDifficulty), levelScoreAnnouncement);
}

void challengeController::SetLevelCompleted(bool completed) {
    if (!completed || levelCompleted) return;
    levelCompleted = true;
    Met(StorageKeys::LevelCompleted(LevelId()), 0);
}

void challengeController::SaveCompletedChallenges() {
    GameData& data = GameData::Main();
    const std::string id = LevelId();
    const int d = currentChallengeDifficulty;
    if (levelCompleted) data.SetInt(StorageKeys::LevelCompleted(id), 1);
    if (levelTrickCompleted) data.SetInt(StorageKeys::TargetTrick(id, d), 1);
    if (levelTrickScoreCompleted) data.SetInt(StorageKeys::TrickScore(id, d), 1);
    if (levelScoreCompleted) data.SetInt(StorageKeys::LevelScore(id, d), 1);
    // All four flags are needed to move up a tier. d is a copy taken before the writes, so one
    // save goes from 1 to 2 and not on to 3; tier 3 has nowhere further to go.
    if (levelCompleted && levelTrickCompleted && levelTrickScoreCompleted && levelScoreCompleted) {
        if (d == 1) data.SetInt(StorageKeys::Difficulty(id), 2);
        if (d == 2) data.SetInt(StorageKeys::Difficulty(id), 3);
        SetChallengeDifficulty();
    }
}

int challengeController::CalculateNoCompletedChallenges() {
    int total = GameManager::Instance ? GameManager::Instance->CalculateNoCompletedChallenges() : 0;
    GameData& data = GameData::Main();
    const std::string id = LevelId();
    const int d = currentChallengeDifficulty;
    // Leaves out a flag whose value is already stored as 1, so it is not added on top of the saved
    // total. With 12 from the manager, one unsaved flag and one saved flag, the result is 13.
    auto unsaved = [&](bool flag, const std::string& key) { return flag && data.GetInt(key, 0) != 1 ? 1 : 0; };
    total += unsaved(levelCompleted, StorageKeys::LevelCompleted(id));
    total += unsaved(levelScoreCompleted, StorageKeys::LevelScore(id, d));
    total += unsaved(levelTrickScoreCompleted, StorageKeys::TrickScore(id, d));
    total += unsaved(levelTrickCompleted, StorageKeys::TargetTrick(id, d));
    return total;
}

GameUnlock challengeController::ChallengeUnlock() {
    const int n = CalculateNoCompletedChallenges();
    GameManager* manager = GameManager::Instance;
    if (!manager) return {};
    GameData& data = GameData::Main();
    const auto& unlocks = manager->gameUnlocks;
    for (size_t i = 0; i < unlocks.size(); ++i) {
        const GameUnlock& unlock = unlocks[i];
        // Takes the first entry in list order that the total reaches and that is not yet stored as
        // granted. With a total of 12, requirements of 5, 10 and 15 and the first already granted,
        // the second is chosen. Only one is granted per call, so another that is also due waits
        // for the next call.
        if (unlock.challengesRequired > n || data.GetInt(unlock.unlockName, 0) == 1) continue;
        data.SetInt(unlock.unlockName, 1);
        LogInfo("Unlock Name: " + unlock.unlockName);
        numChallengesTilNextUnlock =
            i + 1 < unlocks.size() ? unlocks[i + 1].challengesRequired - unlock.challengesRequired : 0;
        grantedUnlock = unlock;
        return unlock;
    }
    return {};
}

void challengeController::Reset() {
    levelCompleted = levelTrickCompleted = levelTrickScoreCompleted = levelScoreCompleted = false;
    metThisRun.clear();
    // Challenges already saved come back as done; those met but not saved must be met again.
    SetCompletedChallenges();
    if (resetAchievementRun) resetAchievementRun();
}

}  // namespace dirtline
