#pragma once
// A details panel of the level select: the level's name and high score, the four challenges
// of the tier shown with a dot for each one met, the tier tabs with their highlight, and the
// level's progress bar. It opens on the highest tier the player has opened. A tap on the
// panel starts the level.
#include <memory>
#include <string>

#include "engine/core/Engine.h"

namespace engine {
class UILabel;
class UIProgressBar;
class UISprite;
}  // namespace engine

namespace dirtline {

class LevelChallenge;
class TopMessageController;

class levelDetailsController : public engine::Component {
public:
    static constexpr float kSliderDelay = 0.2f;

    int currentDifficulty = 1;
    int unlockedDifficulty = 1;
    std::string levelNumber;
    std::shared_ptr<LevelChallenge> levelData;
    std::string diffSwipe = "difficulty_swipe";  // the sound of the tier highlight moving
    engine::UILabel* levelNameLabel = nullptr;
    engine::UILabel* highScoreLabel = nullptr;
    engine::UILabel *challenge1Label = nullptr, *challenge2Label = nullptr, *challenge3Label = nullptr,
                    *challenge4Label = nullptr;
    engine::UISprite *challenge_Sprite_1 = nullptr, *challenge_Sprite_2 = nullptr, *challenge_Sprite_3 = nullptr,
                     *challenge_Sprite_4 = nullptr;
    engine::GameObject* difficultyHighlight = nullptr;
    engine::Transform *highlightEasy = nullptr, *highlightMedium = nullptr, *highlightHard = nullptr;
    engine::UIProgressBar* progressSlider = nullptr;
    TopMessageController* topMessageController = nullptr;

    levelDetailsController();
    void UpdateDisplayedLevel(const std::string& levelNum);
    void UpdateDisplayedInfo(int diff);
    void UnlockedDifficulty();
    void SetPanelText();
    // What a closed tier's panel says opens it ("Meet all four EASY challenges first"); empty
    // for the first tier, which is always open.
    static std::string LockedTierText(int tier);
    void SetHighScore();
    void UpdateFinishedSprites();
    void MoveDifficultyHihtlight();
    void AnimateDifficultyHighlight();
    void SetProgressSlider();
    void OnClick();
    void HighScoreClicked();
    // The level's best run in the replay viewer (best score, else best time).
    void BestRunClicked();

private:
    void Awake() override;
    void FindParts();
    engine::Sequence DelayBeforeTweening();
    bool found_ = false;
};

}  // namespace dirtline
