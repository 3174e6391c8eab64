#include "game/menus/levelDetailsController.h"

#include <cctype>

#include "engine/ui/UI.h"
#include "game/menus/MenuHooks.h"
#include "game/menus/MenuLooks.h"
#include "game/menus/ProgressSlider.h"
#include "game/menus/TopMessageController.h"
#include "game/progression/GameManager.h"
#include "game/savedata/GameData.h"
#include "game/savedata/StorageKeys.h"

namespace dirtline {

namespace {

constexpr float kHighlightSeconds = 0.35f;
constexpr float kHighlightToHardSeconds = 0.7f;

template <class T>
T* Part(engine::Transform& root, const char* path) {
    engine::Transform* t = root.Find(path);
    return t ? t->gameObject().GetComponent<T>() : nullptr;
}

}  // namespace

levelDetailsController::levelDetailsController() { Answers("OnClick", &levelDetailsController::OnClick); }

void levelDetailsController::Awake() { FindParts(); }

void levelDetailsController::FindParts() {
    if (found_) return;
    found_ = true;
    engine::Transform& t = transform();
    levelNameLabel = Part<engine::UILabel>(t, "2. Level Title");
    highScoreLabel = Part<engine::UILabel>(t, "1. High Score");
    challenge1Label = Part<engine::UILabel>(t, "5. Challenge1");
    challenge2Label = Part<engine::UILabel>(t, "6. Challenge2");
    challenge3Label = Part<engine::UILabel>(t, "7. Challenge3");
    challenge4Label = Part<engine::UILabel>(t, "8. Challenge4");
    challenge_Sprite_1 = Part<engine::UISprite>(t, "5. Challenge1/Challenge_Sprite_1/Challenge_Sprite_1_dot");
    challenge_Sprite_2 = Part<engine::UISprite>(t, "6. Challenge2/Challenge_Sprite_2/Challenge_Sprite_2_dot");
    challenge_Sprite_3 = Part<engine::UISprite>(t, "7. Challenge3/Challenge_Sprite_3/Challenge_Sprite_3_dot");
    challenge_Sprite_4 = Part<engine::UISprite>(t, "8. Challenge4/Challenge_Sprite_4/Challenge_Sprite_4_dot");
    if (engine::Transform* h = t.Find("3d. Difficulty Highlight")) difficultyHighlight = &h->gameObject();
    highlightEasy = t.Find("3d. Easy_Position");
    highlightMedium = t.Find("3d. Medium_Position");
    highlightHard = t.Find("3d. Hard_Position");
    progressSlider = Part<engine::UIProgressBar>(t, "4. Progress Bar");
    topMessageController = Part<TopMessageController>(t, "Top Message Panel");
}

int levelDetailsController::CompletedValues(const std::string& id) {
    GameData& data = GameData::Main();
    int count = data.GetInt(StorageKeys::LevelCompleted(id)) == 1;
    for (int tier = 1; tier <= 3; ++tier) {
        count += data.GetInt(StorageKeys::LevelScore(id, tier)) == 1;
        count += data.GetInt(StorageKeys::TrickScore(id, tier)) == 1;
        count += data.GetInt(StorageKeys::TargetTrick(id, tier)) == 1;
    }
    return count;
}

void levelDetailsController::UpdateDisplayedLevel(const std::string& levelNum) {
    FindParts();
    levelData = GameManager::Instance ? GameManager::Instance->ReturnChallengesForLevel(levelNum)
                                      : std::make_shared<LevelChallenge>();
    levelNumber = levelNum;
    UnlockedDifficulty();
    SetPanelText();
    SetHighScore();
    UpdateFinishedSprites();
    MoveDifficultyHihtlight();
    StopSequence("delayBeforeTweening");
    StartSequence("delayBeforeTweening", DelayBeforeTweening());
}

engine::Sequence levelDetailsController::DelayBeforeTweening() {
    co_await engine::Seconds(kSliderDelay);
    SetProgressSlider();
}

void levelDetailsController::UnlockedDifficulty() {
    int tier = GameData::Main().GetInt(StorageKeys::Difficulty(levelNumber));
    if (tier == 99) tier = 3;
    else if (tier == 0) tier = 1;
    currentDifficulty = unlockedDifficulty = tier;
}

std::string levelDetailsController::TargetTrickText(const std::string& name) {
    const bool vowel = !name.empty() && std::string("AEIOU").find(name[0]) != std::string::npos;
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return (vowel ? "Do an " : "Do a ") + lower;
}

void levelDetailsController::SetPanelText() {
    if (!levelData) return;
    const LevelChallenge& r = *levelData;
    if (levelNameLabel) levelNameLabel->text = r.levelName;
    std::string rows[4] = {"Level complete", "Locked!", "Locked!", "Locked!"};
    const bool open = currentDifficulty <= 1 || unlockedDifficulty >= currentDifficulty;
    if (open) {
        const int tier = currentDifficulty >= 3 ? 3 : currentDifficulty == 2 ? 2 : 1;
        rows[1] = std::string(tier == 2 ? "score " : "Score ") + std::to_string(r.LevelScore(tier)) + " points";
        rows[2] = "Do a " + std::to_string(r.TrickScore(tier)) + " point trick";
        rows[3] = TargetTrickText(r.TargetTrickName(tier));
    }
    engine::UILabel* labels[] = {challenge1Label, challenge2Label, challenge3Label, challenge4Label};
    for (int i = 0; i < 4; ++i)
        if (labels[i]) labels[i]->text = rows[i];
}

void levelDetailsController::SetHighScore() {
    if (highScoreLabel)
        highScoreLabel->text = "HIGH SCORE: " + std::to_string(GameData::Main().GetInt(StorageKeys::HighScore(levelNumber)));
}

void levelDetailsController::UpdateFinishedSprites() {
    GameData& data = GameData::Main();
    const int tier = currentDifficulty >= 3 ? 3 : currentDifficulty == 2 ? 2 : 1;
    const bool open = currentDifficulty <= 1 || unlockedDifficulty >= currentDifficulty;
    const bool met[] = {data.GetInt(StorageKeys::LevelCompleted(levelNumber)) == 1,
                        open && data.GetInt(StorageKeys::LevelScore(levelNumber, tier)) == 1,
                        open && data.GetInt(StorageKeys::TrickScore(levelNumber, tier)) == 1,
                        open && data.GetInt(StorageKeys::TargetTrick(levelNumber, tier)) == 1};
    engine::UISprite* dots[] = {challenge_Sprite_1, challenge_Sprite_2, challenge_Sprite_3, challenge_Sprite_4};
    for (int i = 0; i < 4; ++i)
        if (dots[i]) dots[i]->SetEnabled(met[i]);
}

engine::Transform* levelDetailsController::MarkerFor(int tier) const {
    return tier <= 1 ? highlightEasy : tier == 2 ? highlightMedium : highlightHard;
}

void levelDetailsController::MoveDifficultyHihtlight() {
    engine::Transform* marker = MarkerFor(currentDifficulty);
    if (!difficultyHighlight || !marker) return;
    if (auto* tween = difficultyHighlight->GetComponent<engine::TweenPosition>()) tween->SetEnabled(false);
    difficultyHighlight->transform().SetLocalPosition(marker->localPosition());
}

void levelDetailsController::AnimateDifficultyHighlight() {
    if (auto* system = runtime().FindService<engine::UISystem>(); system && !diffSwipe.empty()) system->PlaySound(diffSwipe);
    engine::Transform* marker = MarkerFor(currentDifficulty);
    if (!difficultyHighlight || !marker) return;
    const float seconds = currentDifficulty >= 3 ? kHighlightToHardSeconds : kHighlightSeconds;
    auto* tween = engine::TweenPosition::Begin(*difficultyHighlight, seconds, marker->localPosition());
    tween->from = difficultyHighlight->transform().localPosition();
    tween->method = engine::UITweener::Method::EaseIn;
}

void levelDetailsController::UpdateDisplayedInfo(int diff) {
    currentDifficulty = diff;
    SetPanelText();
    UpdateFinishedSprites();
    AnimateDifficultyHighlight();
}

void levelDetailsController::SetProgressSlider() {
    const int count = CompletedValues(levelNumber);
    StopSequence("AnimateSlider");
    if (count == 0) {
        if (progressSlider) progressSlider->SetValue(0.0f);
        return;
    }
    StartSequence("AnimateSlider", CountUpProgressSlider(progressSlider, static_cast<float>(count) / 10.0f));
}


void levelDetailsController::OnClick() {
    if (!levelData) return;
    if (!SceneAvailableOrRefuse(runtime(), levelData->levelFileName)) return;
    GameManager* gm = GameManager::Instance;
    if (gm) gm->lastPlayedLevel = levelData->levelFileName;
    if (MenuHooks::stopMenuMusic) MenuHooks::stopMenuMusic();
    if (gm) {
        gm->PreviousScene = gm->CurrentScene;
        gm->levelIdentifier = levelNumber;
        gm->currentLevelChallenges = levelData;
    }
    LoadThroughLoadingScene(runtime(), levelData->levelFileName);
}

void levelDetailsController::HighScoreClicked() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    auto record = gm->challengeDictionary.Find(levelNumber);
    if (record && MenuHooks::showLeaderboard) MenuHooks::showLeaderboard(record->leaderboardId);
}

}  // namespace dirtline
