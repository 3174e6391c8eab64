#pragma once
// The level panel of a level, on "Middle Text": the card that comes in with the start-of-level
// details, the pause panel and the end of a level. It shows the level's name and high score,
// the four challenges of one tier with a dot for each one met, the tier tabs with their
// highlight, and the level's progress bar. At the end of a level it plays the closing
// sequence: the high score and the newly met challenges are saved, the level score counts up,
// each newly met challenge is revealed with a sound, tier unlocks are announced once per level
// on the top text, the way on is highlighted once the level is fully done, a store review may
// be asked for, and the game data is saved. In tutorials it switches itself off.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"

namespace engine {
class AudioClip;
class AudioSource;
class TweenScale;
class UILabel;
class UIProgressBar;
class UISprite;
}  // namespace engine

namespace dirtline {

class LevelChallenge;
class ScoreController;
class UIController;
class challengeController;

class InGameMenuController : public engine::Component {
public:
    static constexpr const char* highScorePrefix = "HIGH SCORE: ";
    static constexpr const char* mediumUnlockedText = "Medium challenges unlocked!";
    static constexpr const char* hardUnlockedText = "Hard challenges unlocked!";
    static constexpr const char* allDoneText = "Level challenges destroyed!";

    std::string levelNumber = "none";
    std::shared_ptr<LevelChallenge> levelData;
    int currentDifficulty = 1;
    int unlockedDifficulty = 1;
    int currentHighScore = 0;
    int difficultyHighlightPosition = 1;

    UIController* uiController = nullptr;                    // on "UI Root"
    dirtline::challengeController* challengeController_ = nullptr;  // on "2. Player"
    ScoreController* scoreController = nullptr;              // on "2. Player"
    engine::AudioSource* challengeSound = nullptr;           // on "Middle Text"
    std::shared_ptr<engine::AudioClip> difficultySwipe;      // set by the scene

    engine::UILabel* highScoreLabel = nullptr;               // "1. High Score"
    engine::TweenScale* highScoreButtonTween = nullptr;      // pulse of "0. High score button"
    engine::UILabel* levelNameLabel = nullptr;               // "2. Level Title"
    engine::UILabel* levelScoreLabel = nullptr;              // "2a. Level Score"
    engine::GameObject* difficultyHighlight = nullptr;       // "3d. Difficulty Highlight"
    engine::Transform* highlightEasy = nullptr;              // "3d. Easy_Position"
    engine::Transform* highlightMedium = nullptr;            // "3d. Medium_Position"
    engine::Transform* highlightHard = nullptr;              // "3d. Hard_Position"
    engine::UIProgressBar* progressSlider = nullptr;         // "4. Progress Bar"
    engine::UILabel *challenge1Label = nullptr, *challenge2Label = nullptr, *challenge3Label = nullptr,
                    *challenge4Label = nullptr;
    engine::UISprite *challenge_Sprite_1 = nullptr, *challenge_Sprite_2 = nullptr, *challenge_Sprite_3 = nullptr,
                     *challenge_Sprite_4 = nullptr;
    engine::TweenScale *tween1 = nullptr, *tween2 = nullptr, *tween3 = nullptr, *tween4 = nullptr;

    // The game services the panel reaches: the store review (asked for at the end of a level)
    // and a leaderboard's screen. They go to the game's review and leaderboard layers unless
    // replaced.
    std::function<void()> requestInAppReview;
    std::function<void(const std::string& leaderboardId)> showLeaderboard;

    InGameMenuController();

    // --- Called by the rest of the level ---
    void EndOfLevelSequence();
    void ResetDisplayedInfo();
    void UpdateAndAnimateDisplayedInfo(int diff);
    void UpdateDisplayedInfo(int diff);
    void HighScoreClicked();
    void OnClick();
    void OnDrag();

    // --- The panel's steps ---
    void SetupSpriteTweens();
    void ResetSpriteTweens();
    void UnlockedDifficulty();
    void SetHighScore();
    void SetPanelText();
    void UpdateFinishedSprites();
    void MoveDifficultyHightlight();
    void AnimateDifficultyHighlight();
    void SetProgressSlider();
    engine::Sequence AnimateSlider(float target);
    engine::Sequence UpdateScore();
    engine::Sequence UpdateProgress(bool c1, bool c2, bool c3, bool c4);
    void FadeLevelNameBackIn();
    void HighlightHighScoreButton();
    void DisableHighScoreButtonHighlight();
    engine::Sequence delayBeforeTweening();

    // "Do an " before a name whose first letter is an upper-case vowel, "Do a " otherwise,
    // then the name in lower case.
    static std::string TargetTrickText(const std::string& trickName);
    // The four texts of the rows for the tier shown and the highest open tier.
    static void ChallengeTexts(const LevelChallenge& level, int shownTier, int openTier, std::string rows[4]);
    // How many of a level's ten challenge values are met.
    static int CompletedValues(const std::string& levelId);
    // The steps of the score count-up: whole-number steps of score / (50 / m), where m is the
    // frame time in sixtieths of a second; never 0, so the count always reaches the score.
    static int CountUpStep(int score, float m);

    // A closing sequence has met challenges whose save has not yet happened.
    bool saveOwed() const { return saveOwed_; }

private:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void FindParts();
    engine::Transform* MarkerFor(int tier) const;
    int ShownTier() const;
    bool ExtrasOn() const;
    bool DotShown(int row) const;
    void ShowDot(int row, bool shown);
    void SaveGameData();
    // The scene's frame time in sixtieths of a second, for per-frame steps.
    static float FrameSteps();
    bool saveOwed_ = false;
};

}  // namespace dirtline
