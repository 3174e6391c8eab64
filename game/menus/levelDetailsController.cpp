/*
 * Fills one details panel from a level id and loads that level's scene when tapped.
 * UpdateDisplayedLevel sets levelData, levelNumber and the tier first, because the painting
 * methods it calls next read those fields and take no arguments. UpdateDisplayedInfo is the
 * shorter path for a new tier on the same level. OnClick hands the level to GameManager before it
 * asks for the scene.
 */
#include "game/menus/levelDetailsController.h"

#include "engine/ui/UI.h"
#include "game/menus/MenuHooks.h"
#include "game/menus/MenuLooks.h"
#include "game/menus/ProgressSlider.h"
#include "game/menus/TopMessageController.h"
#include "game/progression/GameManager.h"
#include "game/progression/LevelDetailsPanel.h"
#include "game/savedata/GameData.h"
#include "game/savedata/StorageKeys.h"

namespace dirtline {

namespace {

constexpr float kHighlightSeconds = 0.35f;
constexpr float kHighlightToHardSeconds = 0.7f;

}  // namespace

levelDetailsController::levelDetailsController() { Answers("OnClick", &levelDetailsController::OnClick); }

void levelDetailsController::Awake() { FindParts(); }

void levelDetailsController::FindParts() {
    // Both Awake and UpdateDisplayedLevel come here, so the panel can be filled before its own
    // Awake has run. The flag goes up before the lookups, so a part that was not found is not
    // looked for again.
    if (found_) return;
    found_ = true;
    LevelDetailsPanel::FindParts(*this);
    topMessageController = LevelDetailsPanel::Part<TopMessageController>(transform(), "Top Message Panel");
}

void levelDetailsController::UpdateDisplayedLevel(const std::string& levelNum) {
    FindParts();
    // With no GameManager an empty record stands in, and the panel paints that record's default
    // values.
    levelData = GameManager::Instance ? GameManager::Instance->ReturnChallengesForLevel(levelNum)
                                      : std::make_shared<LevelChallenge>();
    levelNumber = levelNum;
    UnlockedDifficulty();
    SetPanelText();
    SetHighScore();
    UpdateFinishedSprites();
    MoveDifficultyHihtlight();
    // A second selection within the delay cancels the first wait. DelayBeforeTweening reads
    // levelNumber only after its pause, so the bar counts for the level chosen last.
    StopSequence("delayBeforeTweening");
    StartSequence("delayBeforeTweening", DelayBeforeTweening());
}

engine::Sequence levelDetailsController::DelayBeforeTweening() {
    co_await engine::Seconds(kSliderDelay);
    SetProgressSlider();
}

void levelDetailsController::UnlockedDifficulty() {
    int tier = GameData::Main().GetInt(StorageKeys::Difficulty(levelNumber));
    // A stored 99 becomes tier 3 and a stored 0 becomes tier 1; other values pass unchanged, so 2
    // stays 2.
    if (tier == 99) tier = 3;
    else if (tier == 0) tier = 1;
    currentDifficulty = unlockedDifficulty = tier;
}

void levelDetailsController::SetPanelText() {
    if (!levelData) return;
    const LevelChallenge& r = *levelData;
    if (levelNameLabel) levelNameLabel->text = r.levelName;
    // UpdateFinishedSprites makes the same test, and the two must agree or the dots would not
    // match the words. With tier 2 unlocked, showing tier 3 fails both halves and the panel reads
    // as locked.
    const bool open = currentDifficulty <= 1 || unlockedDifficulty >= currentDifficulty;
    // A closed tier says what opens it: every challenge of the tier below.
    std::string rows[4] = {"Level complete", "", "", ""};
    if (!open) {
        rows[1] = "Locked!";
        rows[2] = LockedTierText(currentDifficulty);
    }
    if (open) {
        // Brings odd values into 1 to 3 before they reach the record: 0 gives 1 and 5 gives 3.
        const int tier = currentDifficulty >= 3 ? 3 : currentDifficulty == 2 ? 2 : 1;
        rows[1] = std::string(tier == 2 ? "score " : "Score ") + std::to_string(r.LevelScore(tier)) + " points";
        rows[2] = "Do a " + std::to_string(r.TrickScore(tier)) + " point trick";
        rows[3] = LevelDetailsPanel::TargetTrickText(r.TargetTrickName(tier));
    }
    engine::UILabel* labels[] = {challenge1Label, challenge2Label, challenge3Label, challenge4Label};
    // Row 0 does not depend on the tier, so it keeps its text and ring on a closed tier. The other
    // rows hold the lock message or nothing there, and their rings go off.
    for (int i = 0; i < 4; ++i) {
        if (!labels[i]) continue;
        labels[i]->text = rows[i];
        // Only a row with a challenge in it has a ring.
        for (engine::Transform* ring : labels[i]->transform().children())
            if (auto* sprite = ring->gameObject().GetComponent<engine::UISprite>()) sprite->SetEnabled(open || i == 0);
    }
}

std::string levelDetailsController::LockedTierText(int tier) {
    // The name is that of the tier below: 2 asks for EASY, 3 or more for MEDIUM.
    if (tier <= 1) return "";
    return std::string("Meet all four ") + (tier >= 3 ? "MEDIUM" : "EASY") + " challenges first";
}

void levelDetailsController::SetHighScore() {
    if (highScoreLabel)
        highScoreLabel->text = "HIGH SCORE: " + std::to_string(GameData::Main().GetInt(StorageKeys::HighScore(levelNumber)));
}

void levelDetailsController::UpdateFinishedSprites() {
    GameData& data = GameData::Main();
    const int tier = currentDifficulty >= 3 ? 3 : currentDifficulty == 2 ? 2 : 1;
    const bool open = currentDifficulty <= 1 || unlockedDifficulty >= currentDifficulty;
    // The first dot is stored per level and shows on a closed tier too. The other three are stored
    // per tier and stay dark while that tier is closed, whatever is saved. Only a stored 1 counts
    // as met.
    const bool met[] = {data.GetInt(StorageKeys::LevelCompleted(levelNumber)) == 1,
                        open && data.GetInt(StorageKeys::LevelScore(levelNumber, tier)) == 1,
                        open && data.GetInt(StorageKeys::TrickScore(levelNumber, tier)) == 1,
                        open && data.GetInt(StorageKeys::TargetTrick(levelNumber, tier)) == 1};
    engine::UISprite* dots[] = {challenge_Sprite_1, challenge_Sprite_2, challenge_Sprite_3, challenge_Sprite_4};
    for (int i = 0; i < 4; ++i)
        if (dots[i]) dots[i]->SetEnabled(met[i]);
}

void levelDetailsController::MoveDifficultyHihtlight() {
    engine::Transform* marker = LevelDetailsPanel::MarkerFor(*this, currentDifficulty);
    if (!difficultyHighlight || !marker) return;
    // A slide still running would go on writing positions over the one set below, so it is
    // switched off first.
    if (auto* tween = difficultyHighlight->GetComponent<engine::TweenPosition>()) tween->SetEnabled(false);
    difficultyHighlight->transform().SetLocalPosition(marker->localPosition());
}

void levelDetailsController::AnimateDifficultyHighlight() {
    // The sound comes before the marker check, so it plays even when there is no highlight to
    // move.
    if (auto* system = runtime().FindService<engine::UISystem>(); system && !diffSwipe.empty()) system->PlaySound(diffSwipe);
    engine::Transform* marker = LevelDetailsPanel::MarkerFor(*this, currentDifficulty);
    if (!difficultyHighlight || !marker) return;
    const float seconds = currentDifficulty >= 3 ? kHighlightToHardSeconds : kHighlightSeconds;
    auto* tween = engine::TweenPosition::Begin(*difficultyHighlight, seconds, marker->localPosition());
    // The slide starts from where the highlight stands now, which may be partway along if the tier
    // changes again during a slide.
    tween->from = difficultyHighlight->transform().localPosition();
    tween->method = engine::UITweener::Method::EaseIn;
}

void levelDetailsController::UpdateDisplayedInfo(int diff) {
    // unlockedDifficulty is left alone, so a tier above it can be looked at and shows what opens
    // it.
    currentDifficulty = diff;
    SetPanelText();
    UpdateFinishedSprites();
    AnimateDifficultyHighlight();
}

void levelDetailsController::SetProgressSlider() {
    const int count = LevelDetailsPanel::CompletedValues(levelNumber);
    // The stop has to come before the test for zero: that path starts no new sequence, and an old
    // count-up would otherwise keep moving the bar after it was set to 0.
    StopSequence("AnimateSlider");
    if (count == 0) {
        if (progressSlider) progressSlider->SetValue(0.0f);
        return;
    }
    // A level has ten challenge values, so 7 met fills the bar to 0.7.
    StartSequence("AnimateSlider", CountUpProgressSlider(progressSlider, static_cast<float>(count) / 10.0f));
}

void levelDetailsController::OnClick() {
    if (!levelData) return;
    // Tested before anything is changed, so a refused tap leaves the music playing and GameManager
    // as it was.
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
    // The leaderboard id comes from the level's record; with no record or no hook the tap does
    // nothing.
    auto record = gm->challengeDictionary.Find(levelNumber);
    if (record && MenuHooks::showLeaderboard) MenuHooks::showLeaderboard(record->leaderboardId);
}

// The replays answer on their long-lived object; without it (tests) nothing happens.
void levelDetailsController::BestRunClicked() {
    if (engine::GameObject* replays = runtime().Find("Replays"))
        replays->SendMessage("WatchBestRun", levelNumber, engine::SendMessageOptions::DontRequireReceiver);
}

}  // namespace dirtline
