/*
 * Sets up a world card once, in Start: it finds the child widgets, loads the world's level ids,
 * fills the stars, then either closes the card or counts up its progress. GetLevels must come
 * before SetProgressSlider, because the share is taken over levelNames. The lock is read from the
 * save data on each WorldLocked call and not kept. Bar and percentage are separate sequences
 * heading for the same share.
 */
#include "game/menus/levelDifficultyController.h"

#include <cmath>

#include "engine/ui/UI.h"
#include "game/menus/MenuLooks.h"
#include "game/progression/GameManager.h"
#include "game/savedata/GameData.h"
#include "game/savedata/StorageKeys.h"

namespace dirtline {

namespace {

constexpr float kSliderWait = 0.7f;
constexpr float kPercentWait = 0.8f;
constexpr float lockedShade = 0.55f;  // a closed world's card, darker

// 60 x this frame's time: 1 at 60 frames a second. A frame of no time counts as one at 60.
float FrameScale() {
    // A frame of 1/30 second gives 2, so the count-ups take double steps there and last about as
    // long as at 60.
    const float m = 60.0f * engine::Time::deltaTime;
    return m > 0.0f ? m : 1.0f;
}

// The whole-number part of the percentage. A share is a whole number of challenges out of at
// most 120, so the small allowance only undoes float rounding (0.7 stored as 0.69999999).
std::string PercentText(float fraction) {
    // Rounding down keeps 100% for a finished world: 119 of 120 is 99.17 and shows as 99.
    return std::to_string(static_cast<int>(std::floor(static_cast<double>(fraction) * 100.0 + 1e-3))) + "% COMPLETE";
}

}  // namespace

levelDifficultyController::levelDifficultyController() { Answers("OnClick", &levelDifficultyController::OnClick); }

void levelDifficultyController::Start() {
    // A missing child or component gives null, which the later users of these pointers test for.
    auto sprite = [this](const char* path) -> engine::UISprite* {
        engine::Transform* t = transform().Find(path);
        return t ? t->gameObject().GetComponent<engine::UISprite>() : nullptr;
    };
    star1 = sprite("Stars/Star 1");
    star2 = sprite("Stars/Star 2");
    star3 = sprite("Stars/Star 3");
    star4 = sprite("Stars/Star 4");
    star5 = sprite("Stars/Star 5");
    if (engine::Transform* t = transform().Find("Progress Bar")) progressSlider = t->gameObject().GetComponent<engine::UIProgressBar>();
    if (engine::Transform* t = transform().Find("Percent Complete Text"))
        percentageComplete = t->gameObject().GetComponent<engine::UILabel>();
    coll = GetComponent<engine::UIBoxCollider>();
    GetLevels();
    SetupStars();
    // A locked card must not reach the count-up: AnimatePercentComplete writes to the same label
    // that DisableWorldButton gives the unlock text.
    if (WorldLocked()) {
        DisableWorldButton();
        return;
    }
    SetProgressSlider();
}

void levelDifficultyController::GetLevels() {
    levelNames.clear();
    if (GameManager::Instance) levelNames = GameManager::Instance->ReturnLevelListForDifficulty(difficulty);
}

void levelDifficultyController::SetupStars() {
    // The upper bound also keeps the loop below inside the array of five.
    if (difficulty < 1 || difficulty > 5) return;
    engine::UISprite* stars[] = {star1, star2, star3, star4, star5};
    for (int i = 0; i < difficulty; ++i)
        if (stars[i]) stars[i]->spriteName = "newStar_filled";
}

bool levelDifficultyController::WorldLocked() const {
    // World 1 has no lock, and a number outside 2 to 5 counts as open. For the rest only a stored
    // 1 opens the world.
    if (difficulty < 2 || difficulty > 5) return false;
    return GameData::Main().GetInt(StorageKeys::UnlockWorld(difficulty)) != 1;
}

std::string levelDifficultyController::ChallengesToUnlockText(int n) {
    return std::to_string(n) + (n == 1 ? " CHALLENGE TO UNLOCK!" : " CHALLENGES TO UNLOCK!");
}

void levelDifficultyController::DisableWorldButton() {
    if (coll) coll->SetEnabled(false);
    // Stays 0 without a GameManager or for a world that has no lock, and the text then reads "0
    // CHALLENGES TO UNLOCK!".
    int n = 0;
    if (difficulty >= 2 && difficulty <= 5 && GameManager::Instance)
        n = GameManager::Instance->NumOfChallengesTilUnlock(StorageKeys::UnlockWorld(difficulty));
    if (percentageComplete) {
        percentageComplete->color = kSelectedColor;
        percentageComplete->text = ChallengesToUnlockText(n);
    }
    // A closed world looks closed: the card dims, the lock stands where the progress would.
    if (auto* card = GetComponent<engine::UISprite>()) card->color = glm::vec4(glm::vec3(card->color) * lockedShade, card->color.w);
    if (engine::Transform* t = transform().Find("Progress Bar")) t->gameObject().SetActive(false);
    if (engine::Transform* t = transform().Find("Lock")) t->gameObject().SetActive(true);
    // The unlock text keeps the selected colour set above, so it stands out among the greyed
    // labels.
    for (engine::UILabel* label : GetComponentsInChildren<engine::UILabel>())
        if (label != percentageComplete) label->color = kGreyedColor;
}

int levelDifficultyController::CountCompleted(const std::vector<std::string>& levels) {
    GameData& data = GameData::Main();
    int count = 0;
    for (const std::string& id : levels) {
        // Each comparison adds 1 or 0. One completion value plus three for each of three tiers
        // makes ten per level, the number SetProgressSlider divides by.
        count += data.GetInt(StorageKeys::LevelCompleted(id)) == 1;
        for (int t = 1; t <= 3; ++t) {
            count += data.GetInt(StorageKeys::LevelScore(id, t)) == 1;
            count += data.GetInt(StorageKeys::TrickScore(id, t)) == 1;
            count += data.GetInt(StorageKeys::TargetTrick(id, t)) == 1;
        }
    }
    return count;
}

void levelDifficultyController::SetProgressSlider() {
    const int count = CountCompleted(levelNames);
    // Also guards the division below, which would have 0 under the line for an empty list.
    if (count == 0 || levelNames.empty()) {
        if (progressSlider) progressSlider->SetValue(0.0f);
        return;
    }
    // Three levels hold 30 values, so 21 met gives 0.7.
    const float fraction = static_cast<float>(count) / static_cast<float>(levelNames.size() * 10);
    StartSequence("AnimateSlider", AnimateSlider(fraction));
    StartSequence("AnimatePercentComplete", AnimatePercentComplete(fraction));
}

engine::Sequence levelDifficultyController::AnimateSlider(float target) {
    // Taken once before the wait and kept for the whole run, so the step does not follow later
    // changes in frame time. At 60 frames a second each step is a sixtieth of the target, which
    // makes the climb about one second whatever the share.
    const float m = FrameScale();
    co_await engine::Seconds(kSliderWait);
    float sum = 0.0f;
    if (progressSlider) progressSlider->SetValue(sum);
    while (true) {
        co_await engine::NextFrame();
        sum += target / (60.0f / m);
        // The step that would pass the target ends the loop unshown, and the exact target is set
        // after it.
        if (sum > target) break;
        if (progressSlider) progressSlider->SetValue(sum);
    }
    if (progressSlider) progressSlider->SetValue(target);
}

engine::Sequence levelDifficultyController::AnimatePercentComplete(float target) {
    const float m = FrameScale();
    // A tenth of a second longer than the bar's wait, so the number sets off just after the bar.
    co_await engine::Seconds(kPercentWait);
    float sum = 0.0f;
    while (true) {
        co_await engine::NextFrame();
        sum += target / (60.0f / m);
        if (sum > target) break;
        if (percentageComplete) percentageComplete->text = PercentText(sum);
    }
    if (percentageComplete) percentageComplete->text = PercentText(target);
}

void levelDifficultyController::OnClick() {
    if (WorldLocked()) return;  // the collider is off; a scripted tap is turned down too
    if (GameManager* gm = GameManager::Instance) {
        // levelListController reads difficultyToLoad in its Start to choose its rows, so it has to
        // be set before the load.
        gm->PreviousScene = gm->CurrentScene;
        gm->difficultyToLoad = difficulty;
    }
    LoadThroughLoadingScene(runtime(), "New Level Select");
}

}  // namespace dirtline
