/*
 * Fills the level card from saved data and plays its animations. Start finds the scene parts and
 * the level record, then paints the saved state; tier changes repaint the texts and dots through
 * currentDifficulty. EndOfLevelSequence compares the saved challenge values before and after
 * saving, then starts two timed sequences side by side, one for the reveals and one for the score.
 * saveOwed_ spans that time, so a reset or a scene change still writes the data. Most steps
 * tolerate missing scene parts by skipping them.
 */
#include "game/hud/InGameMenuController.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/ui/UI.h"
#include "game/corvid-utilities/leaderboards/CorvidLeaderboards.h"
#include "game/corvid-utilities/reviews/CorvidReviews.h"
#include "game/hud/UIController.h"
#include "game/progression/GameManager.h"
#include "game/progression/LevelDetailsPanel.h"
#include "game/progression/challengeController.h"
#include "game/savedata/GameData.h"
#include "game/savedata/StorageKeys.h"
#include "game/tricks/ScoreController.h"

namespace dirtline {

namespace {

constexpr const char* tutorialScenes[] = {"tutorial_1", "tutorial_2", "tutorial_3", "tutorial_4", "tutorial_5"};
constexpr const char* loadingScene = "Loading Scene";

const glm::vec3 dotPulseScale{0.5f, 0.5f, 1.0f};
constexpr float dotPulseSeconds = 0.7f;
constexpr float highlightSeconds = 0.35f;        // to Easy or Medium
constexpr float highlightToHardSeconds = 0.7f;
// At 60 frames per second a full bar takes 50 steps, a little over 0.8 seconds.
constexpr float sliderStep = 0.02f;              // of the bar per sixtieth of a second
constexpr float announcementDelay = 0.4f;
constexpr float revealLeadSeconds = 0.5f;
constexpr float revealSeconds = 0.5f;
constexpr float countUpLeadSeconds = 1.0f;
constexpr float labelFadeSeconds = 0.2f;
constexpr float countUpStartSeconds = 0.5f;
constexpr float countUpFrames = 50.0f;           // at 60 frames per second
constexpr float scoreHoldSeconds = 4.0f;
constexpr float nameBackInSeconds = 0.4f;

bool IsOne(const std::string& key) { return GameData::Main().GetInt(key) == 1; }

void FadeTo(engine::UIWidget* widget, float seconds, float alpha) {
    if (widget) engine::TweenAlpha::Begin(widget->gameObject(), seconds, alpha);
}

// Holds a widget at an alpha: any fade still running on it stops first.
void SetAlphaNow(engine::UIWidget* widget, float alpha) {
    // A running fade would write its own alpha on its next update and undo the value set here, so
    // it is switched off before the alpha is assigned.
    if (!widget) return;
    if (auto* fade = widget->GetComponent<engine::TweenAlpha>()) fade->SetEnabled(false);
    widget->SetAlpha(alpha);
}

}  // namespace

InGameMenuController::InGameMenuController() {
    Answers("OnClick", &InGameMenuController::OnClick);
    Answers("OnDrag", &InGameMenuController::OnDrag);
    // Both services are set here as defaults, so whoever replaces them must do so after
    // construction. The callers test them first, so an empty function simply turns the service
    // off.
    requestInAppReview = [] { Corvidworks::Utilities::CorvidReviews::RequestInAppReview(); };
    showLeaderboard = [](const std::string& leaderboardId) {
        CorvidUtilities::Social::Leaderboards::CorvidLeaderboards::ShowLeaderboardUI(
            leaderboardId, engine::LeaderboardTimeSpan::AllTime, nullptr);
    };
}

void InGameMenuController::Awake() {
    const std::string& scene = runtime().activeSceneName();
    for (const char* tutorial : tutorialScenes)
        if (scene == tutorial) {
            SetEnabled(false);  // tutorials have no level panel
            return;
        }
}

// The order matters: levelNumber is part of the storage keys read further down, FindParts supplies
// the sprites that SetupSpriteTweens equips, and the unlocked tier must be known before the texts,
// dots and highlight are drawn.
void InGameMenuController::Start() {
    GameManager* gm = GameManager::Instance;
    if (engine::GameObject* ui = engine::GameObject::Find("UI Root")) uiController = ui->GetComponent<UIController>();
    if (gm) levelNumber = gm->levelIdentifier;
    challengeSound = GetComponent<engine::AudioSource>();
    FindParts();
    if (engine::GameObject* player = engine::GameObject::Find("2. Player")) {
        challengeController_ = player->GetComponent<dirtline::challengeController>();
        scoreController = player->GetComponent<ScoreController>();
    }

    if (gm) {
        levelData = gm->currentLevelChallenges;
        if (!levelData) {
            // The scene was opened directly: its record is the one that loads this scene.
            for (const auto& [id, record] : gm->challengeDictionary)
                if (record && record->levelFileName == runtime().activeSceneName()) {
                    // The record is also handed to the game manager, so code that reads
                    // currentLevelChallenges from there finds the same one as this panel.
                    gm->currentLevelChallenges = record;
                    levelData = record;
                    break;
                }
        }
    }

    // Runs while the dots still have their resting scale, because that scale becomes the start of
    // each pulse.
    SetupSpriteTweens();
    UnlockedDifficulty();
    SetHighScore();
    currentDifficulty = unlockedDifficulty;
    SetPanelText();
    UpdateFinishedSprites();
    if (levelData) {
        if (levelNameLabel) levelNameLabel->text = levelData->levelName;
        if (levelScoreLabel) levelScoreLabel->text = levelData->levelName;
    }
    MoveDifficultyHightlight();
    SetProgressSlider();
}

void InGameMenuController::OnDestroy() {
    // Leaving the level before the closing sequence saved what it met (the next-level or
    // level-select button tapped during the reveal) must not lose it.
    if (saveOwed_) SaveGameData();
}

void InGameMenuController::FindParts() {
    LevelDetailsPanel::FindParts(*this);
    engine::Transform& t = transform();
    highScoreButtonTween = LevelDetailsPanel::Part<engine::TweenScale>(t, "0. High score button");
    levelScoreLabel = LevelDetailsPanel::Part<engine::UILabel>(t, "2a. Level Score");
}

// --- Shown values ---

int InGameMenuController::ShownTier() const { return std::clamp(currentDifficulty, 1, 3); }

// Either option is enough. With one of them on, the closing sequence neither highlights the high
// score button nor raises the high score label.
bool InGameMenuController::ExtrasOn() const {
    return IsOne(StorageKeys::glitchModeEnabled) || IsOne(StorageKeys::advancedGrindsEnabled);
}

// A stored 0 means that no tier has been saved yet and counts as tier 1. Only the shown tier is
// capped: a stored 4 gives unlockedDifficulty 4 and currentDifficulty 3. The shown tier is
// overwritten too, so a tab the player had chosen is dropped.
void InGameMenuController::UnlockedDifficulty() {
    int tier = GameData::Main().GetInt(StorageKeys::Difficulty(levelNumber));
    if (tier == 0) tier = 1;
    unlockedDifficulty = tier;
    currentDifficulty = std::min(tier, 3);
}

void InGameMenuController::SetHighScore() {
    if (highScoreLabel)
        highScoreLabel->text = highScorePrefix + std::to_string(GameData::Main().GetInt(StorageKeys::HighScore(levelNumber)));
}

std::string InGameMenuController::TargetTrickText(const std::string& name) {
    return LevelDetailsPanel::TargetTrickText(name);
}

// Tier 1 is never locked, whatever openTier says. With tier 2 open, showing tier 2 lists its three
// goals, while showing tier 3 gives "Locked!" in rows 1 to 3; row 0 reads the same for every tier.
void InGameMenuController::ChallengeTexts(const LevelChallenge& r, int shownTier, int openTier, std::string rows[4]) {
    rows[0] = "Level complete";
    const int tier = std::clamp(shownTier, 1, 3);
    if (tier == 1 || openTier >= tier) {
        rows[1] = "Score " + std::to_string(r.LevelScore(tier)) + " points";
        rows[2] = "Do a " + std::to_string(r.TrickScore(tier)) + " point trick";
        rows[3] = TargetTrickText(r.TargetTrickName(tier));
    } else {
        rows[1] = rows[2] = rows[3] = "Locked!";
    }
}

void InGameMenuController::SetPanelText() {
    if (!levelData) return;
    std::string rows[4];
    ChallengeTexts(*levelData, currentDifficulty, unlockedDifficulty, rows);
    engine::UILabel* labels[] = {challenge1Label, challenge2Label, challenge3Label, challenge4Label};
    for (int i = 0; i < 4; ++i)
        if (labels[i]) labels[i]->text = rows[i];
}

// Completing the level is stored once per level, so the first dot is the same on every tier; the
// other three follow the tier shown.
void InGameMenuController::UpdateFinishedSprites() {
    const int tier = ShownTier();
    ShowDot(1, IsOne(StorageKeys::LevelCompleted(levelNumber)));
    ShowDot(2, IsOne(StorageKeys::LevelScore(levelNumber, tier)));
    ShowDot(3, IsOne(StorageKeys::TrickScore(levelNumber, tier)));
    ShowDot(4, IsOne(StorageKeys::TargetTrick(levelNumber, tier)));
}

// Rows count from 1 to 4, and any other number would index outside the array. A missing sprite
// counts as not shown, so it can keep a tier from being seen as finished.
bool InGameMenuController::DotShown(int row) const {
    engine::UISprite* dots[] = {challenge_Sprite_1, challenge_Sprite_2, challenge_Sprite_3, challenge_Sprite_4};
    return dots[row - 1] && dots[row - 1]->enabled();
}

void InGameMenuController::ShowDot(int row, bool shown) {
    engine::UISprite* dots[] = {challenge_Sprite_1, challenge_Sprite_2, challenge_Sprite_3, challenge_Sprite_4};
    if (dots[row - 1]) dots[row - 1]->SetEnabled(shown);
}

// --- The tier highlight ---

engine::Transform* InGameMenuController::MarkerFor(int tier) const { return LevelDetailsPanel::MarkerFor(*this, tier); }

// Jumps without sound or slide. A slide still under way is stopped first, or it would pull the
// highlight off the marker again.
void InGameMenuController::MoveDifficultyHightlight() {
    const int tier = ShownTier();
    difficultyHighlightPosition = tier;
    engine::Transform* marker = MarkerFor(tier);
    if (!difficultyHighlight || !marker) return;
    if (auto* slide = difficultyHighlight->GetComponent<engine::TweenPosition>()) slide->SetEnabled(false);
    difficultyHighlight->transform().SetLocalPosition(marker->localPosition());
}

void InGameMenuController::AnimateDifficultyHighlight() {
    const int tier = ShownTier();
    // Choosing the tier already highlighted gives neither sound nor movement. The field holds the
    // slide's destination, so a repeated tap during the slide does not restart it.
    if (difficultyHighlightPosition == tier) return;
    if (challengeSound && difficultySwipe) challengeSound->PlayOneShot(difficultySwipe);
    difficultyHighlightPosition = tier;
    engine::Transform* marker = MarkerFor(tier);
    if (!difficultyHighlight || !marker) return;
    // Read before the tween begins and put back as its start, so a highlight caught in the middle
    // of a slide moves on from where it is.
    const glm::vec3 from = difficultyHighlight->transform().localPosition();
    // Real time: the tabs are used while the game is paused.
    auto* slide = engine::TweenPosition::Begin(*difficultyHighlight, tier == 3 ? highlightToHardSeconds : highlightSeconds,
                                               marker->localPosition());
    slide->from = from;
    slide->method = engine::UITweener::Method::EaseIn;
}

void InGameMenuController::UpdateDisplayedInfo(int diff) {
    currentDifficulty = diff;
    SetPanelText();
    UpdateFinishedSprites();
}

void InGameMenuController::UpdateAndAnimateDisplayedInfo(int diff) {
    UpdateDisplayedInfo(diff);
    AnimateDifficultyHighlight();
}

// --- Pulses ---

void InGameMenuController::SetupSpriteTweens() {
    // Gives each dot a pulse, reusing one the scene already has. PingPong runs back and forth
    // without end, so a pulse started by the reveal goes on until ResetSpriteTweens stops it.
    engine::UISprite* dots[] = {challenge_Sprite_1, challenge_Sprite_2, challenge_Sprite_3, challenge_Sprite_4};
    engine::TweenScale** tweens[] = {&tween1, &tween2, &tween3, &tween4};
    for (int i = 0; i < 4; ++i) {
        if (!dots[i]) continue;
        engine::GameObject& dot = dots[i]->gameObject();
        auto* pulse = dot.GetComponent<engine::TweenScale>();
        if (!pulse) pulse = dot.AddComponent<engine::TweenScale>();
        pulse->from = dot.transform().localScale();
        pulse->to = dotPulseScale;
        pulse->duration = dotPulseSeconds;
        pulse->style = engine::UITweener::Style::PingPong;
        pulse->SetEnabled(false);
        *tweens[i] = pulse;
    }
}

void InGameMenuController::ResetSpriteTweens() {
    for (engine::TweenScale* pulse : {tween1, tween2, tween3, tween4}) {
        if (!pulse) continue;
        pulse->ResetToBeginning();
        // Writes the starting scale to the dot before the pulse is switched off; otherwise the dot
        // could stay at whatever size the pulse had reached.
        pulse->Sample(0.0f, true);
        pulse->SetEnabled(false);
    }
}

void InGameMenuController::HighlightHighScoreButton() {
    if (!highScoreButtonTween) return;
    highScoreButtonTween->ResetToBeginning();
    highScoreButtonTween->SetEnabled(true);
}

void InGameMenuController::DisableHighScoreButtonHighlight() {
    if (!highScoreButtonTween) return;
    highScoreButtonTween->ResetToBeginning();
    highScoreButtonTween->Sample(0.0f, true);
    highScoreButtonTween->SetEnabled(false);
}

// --- The progress bar ---

int InGameMenuController::CompletedValues(const std::string& id) { return LevelDetailsPanel::CompletedValues(id); }

// Gives 1 at 60 frames per second and 2 at 30. The result is always above 0, which AnimateSlider
// relies on: a step of 0 would keep its loop from ever ending.
float InGameMenuController::FrameSteps() {
    // While the game stands still (the start-of-level details) the scaled frame time is 0;
    // the bar then fills at the pace of real frames instead of never.
    float m = 60.0f * engine::Time::deltaTime;
    if (m <= 0.0f) m = 60.0f * engine::Time::unscaledDeltaTime;
    return m > 0.0f ? m : 1.0f;
}

void InGameMenuController::SetProgressSlider() {
    const int count = CompletedValues(levelNumber);
    // Stops an earlier fill first, so that two sequences never drive the bar at once.
    StopSequence("AnimateSlider");
    if (count == 0) {
        if (progressSlider) progressSlider->SetValue(0.0f);
        return;
    }
    // Ten values make a full bar, so 7 met challenges give a target of 0.7.
    StartSequence("AnimateSlider", AnimateSlider(static_cast<float>(count) / 10.0f));
}

engine::Sequence InGameMenuController::AnimateSlider(float target) {
    // Measured once, so the step keeps its size for the whole fill even if the frame rate changes
    // meanwhile.
    const float m = FrameSteps();
    const float present = progressSlider ? progressSlider->value() : 0.0f;
    // The bar never moves backwards: it follows the running value only once that passes it.
    for (float running = sliderStep * m; running <= target; running += sliderStep * m) {
        if (progressSlider && running > present) progressSlider->SetValue(running);
        co_await engine::NextFrame();
    }
    // The steps seldom land on the target. At 30 frames per second the step is 0.04, so a target
    // of 0.3 leaves the loop after 0.28 and this line sets the rest. A bar already past the target
    // stays where it is.
    if (progressSlider && present < target) progressSlider->SetValue(target);
}

// --- The closing sequence ---

void InGameMenuController::EndOfLevelSequence() {
    GameData& data = GameData::Main();
    // The old high score is read before SaveHighScore can replace it; the button highlight and
    // UpdateScore both compare the new score with it.
    currentHighScore = data.GetInt(StorageKeys::HighScore(levelNumber));
    UnlockedDifficulty();
    if (scoreController) scoreController->SaveHighScore();
    const int score = scoreController ? scoreController->currentLevelScore : 0;
    if (currentHighScore < score && !ExtrasOn()) HighlightHighScoreButton();

    // Both snapshots use this one tier. Reading the tier again between them could compare values
    // of different tiers and report challenges that were not just met.
    const int u = unlockedDifficulty;
    auto values = [&] {
        return std::array<int, 4>{data.GetInt(StorageKeys::LevelCompleted(levelNumber)),
                                  data.GetInt(StorageKeys::LevelScore(levelNumber, u)),
                                  data.GetInt(StorageKeys::TrickScore(levelNumber, u)),
                                  data.GetInt(StorageKeys::TargetTrick(levelNumber, u))};
    };
    const std::array<int, 4> before = values();
    // Draws the dots before the challenges are saved, so they show only what was met in earlier
    // runs. UpdateProgress depends on that when it adds the new ones.
    UpdateFinishedSprites();
    if (challengeController_) challengeController_->SaveCompletedChallenges();
    const std::array<int, 4> after = values();
    // Set before the sequences start, because the save itself comes only after the last reveal and
    // the player may leave sooner.
    saveOwed_ = true;

    StartSequence("UpdateProgress", UpdateProgress(before[0] != after[0], before[1] != after[1], before[2] != after[2],
                                                   before[3] != after[3]));
    StartSequence("UpdateScore", UpdateScore());
    if (requestInAppReview) requestInAppReview();
    // Picks up a tier opened by the save. It comes after UpdateProgress is started because that
    // sequence needs the tier just played, which it copies from unlockedDifficulty in its first
    // lines.
    UnlockedDifficulty();
}

engine::Sequence InGameMenuController::UpdateProgress(bool c1, bool c2, bool c3, bool c4) {
    GameData& data = GameData::Main();
    const int u = unlockedDifficulty;  // noted before the save raises it
    const bool newly[] = {c1, c2, c3, c4};
    bool allDone = true;
    // A row counts when its dot was already lit or its value has just changed. With dots 1, 3 and
    // 4 lit and only c2 true, the tier is finished.
    for (int row = 1; row <= 4; ++row) allDone = allDone && (newly[row - 1] || DotShown(row));

    const std::string medium = StorageKeys::MediumChallengesUnlocked(levelNumber);
    const std::string hard = StorageKeys::HardChallengesUnlocked(levelNumber);
    const std::string all = StorageKeys::AllChallengeCompleted(levelNumber);
    // Must run before the block below sets the same mark, or the button would never be
    // highlighted.
    if (u == 3 && !IsOne(all) && allDone && uiController) uiController->HighlightNextLevelButton();
    // Each announcement has its own stored mark for the level, so finishing the same tier again
    // stays silent. The marks are set before the first wait, which lets an early save from
    // ResetDisplayedInfo or OnDestroy include them.
    if (allDone) {
        if (u == 1 && !IsOne(medium)) {
            if (uiController) uiController->TopTextTweenIn(mediumUnlockedText, announcementDelay);
            data.SetInt(medium, 1);
        } else if (u == 2 && !IsOne(hard)) {
            data.SetInt(hard, 1);
            if (uiController) uiController->TopTextTweenIn(hardUnlockedText, announcementDelay);
        } else if (u == 3 && !IsOne(all)) {
            if (uiController) uiController->TopTextTweenIn(allDoneText, announcementDelay);
            data.SetInt(all, 1);
        }
    }

    co_await engine::Seconds(revealLeadSeconds);
    // Level complete, trick score, level score, target trick.
    engine::TweenScale* pulses[] = {tween1, tween2, tween3, tween4};
    // The trick score, row 3, is revealed before the level score, row 2. Rows met in earlier runs
    // are skipped without a pause, so two new ones take one second in all.
    for (int row : {1, 3, 2, 4}) {
        if (!newly[row - 1]) continue;
        ShowDot(row, true);
        if (engine::TweenScale* pulse = pulses[row - 1]) {
            pulse->ResetToBeginning();
            pulse->SetEnabled(true);
        }
        if (challengeSound) challengeSound->Play();
        co_await engine::Seconds(revealSeconds);
    }

    SaveGameData();
    // The dots still belong to the tier just played, while currentDifficulty may already hold the
    // next one. Refreshing the sprites before this test would make it look at the wrong tier.
    if (DotShown(1) && DotShown(2) && DotShown(3) && DotShown(4)) {
        // A finished tier gives way to the next one: its texts, its dots, the highlight sliding on.
        SetPanelText();
        UpdateFinishedSprites();
        AnimateDifficultyHighlight();
    }
}

// A score of 1000 rises by 20 per frame at m = 1 and by 40 at m = 2, so the count lasts about as
// long at either frame rate. Scores below the number of steps divide to 0 and are raised to 1; a
// frame so long that no step fits shows the whole score at once.
int InGameMenuController::CountUpStep(int score, float m) {
    const int steps = m > 0.0f ? static_cast<int>(countUpFrames / m) : static_cast<int>(countUpFrames);
    const int step = steps > 0 ? score / steps : score;
    return std::max(step, 1);
}

engine::Sequence InGameMenuController::UpdateScore() {
    co_await engine::Seconds(countUpLeadSeconds);
    // May be 0 while game time stands still; CountUpStep then falls back to 50 steps.
    const float m = 60.0f * engine::Time::deltaTime;
    // The challenge values were stored before this sequence began, so the bar now fills to the new
    // count.
    SetProgressSlider();
    FadeTo(levelNameLabel, labelFadeSeconds, 0.0f);
    if (levelScoreLabel) levelScoreLabel->text = "0";
    FadeTo(levelScoreLabel, labelFadeSeconds, 1.0f);
    co_await engine::Seconds(countUpStartSeconds);

    const int score = scoreController ? scoreController->currentLevelScore : 0;
    const int step = CountUpStep(score, m);
    const bool extras = ExtrasOn();
    // The loop ends only through the break, which writes the exact score instead of an overshoot.
    // With score 105 and step 2 the label runs 2, 4 and so on to 104, then 105. A score of 0 shows
    // "0" on the first pass.
    for (int shown = step;; shown += step) {
        if (shown >= score) {
            if (levelScoreLabel) levelScoreLabel->text = std::to_string(score);
            if (score > currentHighScore && !extras && highScoreLabel)
                highScoreLabel->text = highScorePrefix + std::to_string(score);
            break;
        }
        if (levelScoreLabel) levelScoreLabel->text = std::to_string(shown);
        // The high score label stays still until the running count passes the old record, then
        // climbs along with it.
        if (shown > currentHighScore && !extras && highScoreLabel)
            highScoreLabel->text = highScorePrefix + std::to_string(shown);
        co_await engine::NextFrame();
    }

    co_await engine::Seconds(scoreHoldSeconds);
    FadeLevelNameBackIn();
}

void InGameMenuController::FadeLevelNameBackIn() {
    FadeTo(levelNameLabel, nameBackInSeconds, 1.0f);
    FadeTo(levelScoreLabel, nameBackInSeconds, 0.0f);
}

void InGameMenuController::SaveGameData() {
    saveOwed_ = false;
    GameData::Save();
}

engine::Sequence InGameMenuController::delayBeforeTweening() {
    co_await engine::NextFrame();
    SetProgressSlider();
    AnimateDifficultyHighlight();
}

// --- Back to rest ---

void InGameMenuController::ResetDisplayedInfo() {
    DisableHighScoreButtonHighlight();
    // This also ends UpdateProgress before it reaches its own save, which is why the owed save is
    // checked straight afterwards.
    StopAllSequences();
    // A closing sequence cut short still keeps what it met.
    if (saveOwed_) SaveGameData();
    // Returns to the highest open tier before the texts, dots and highlight are redrawn, since all
    // three depend on it.
    UnlockedDifficulty();
    SetPanelText();
    FadeTo(levelNameLabel, labelFadeSeconds, 1.0f);
    if (levelData) {
        if (levelNameLabel) levelNameLabel->text = levelData->levelName;
        if (levelScoreLabel) levelScoreLabel->text = levelData->levelName;
    }
    UpdateFinishedSprites();
    MoveDifficultyHightlight();
    ResetSpriteTweens();
    SetHighScore();
    // Back at rest the name shows at once: the fade begun above is cut to its end.
    SetAlphaNow(levelNameLabel, 1.0f);
    if (levelScoreLabel) {
        SetAlphaNow(levelScoreLabel, 0.0f);
        levelScoreLabel->text.clear();
    }
}

// --- Taps ---

void InGameMenuController::HighScoreClicked() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    // The leaderboard's id comes from the dictionary record for this level; if there is none, the
    // tap does nothing.
    if (auto record = gm->challengeDictionary.Find(levelNumber); record && showLeaderboard)
        showLeaderboard(record->leaderboardId);
}

void InGameMenuController::OnClick() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    // Notes the scene being left; the menu button in InGameMenuButtons uses PreviousScene as its
    // way back.
    gm->PreviousScene = gm->CurrentScene;
    // The loading scene opens a scene by its name, so the level goes there by its scene name
    // (its identifier names no scene).
    std::string scene = levelData && !levelData->levelFileName.empty() ? levelData->levelFileName
                                                                         : runtime().activeSceneName();
    gm->levelToLoad = scene;
    runtime().LoadScene(loadingScene);
}

// Cancels the click notification of the current touch, so that a drag across the panel does not
// end as a tap and load the level.
void InGameMenuController::OnDrag() {
    if (auto* ui = runtime().FindService<engine::UISystem>(); ui && ui->currentTouch)
        ui->currentTouch->clickNotification = engine::UITouch::ClickNotification::None;
}

}  // namespace dirtline
