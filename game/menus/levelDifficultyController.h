#pragma once
// One world button of "Difficulty Select". It shows as many filled stars as its difficulty
// and, for an open world, the share of that world's challenges already met (a bar and a
// "% COMPLETE" text counted up); a locked world cannot be tapped and says how many more
// challenges open it. A tap on an open world opens its level select.
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
class UIBoxCollider;
class UILabel;
class UIProgressBar;
class UISprite;
}  // namespace engine

namespace dirtline {

class levelDifficultyController : public engine::Component {
public:
    int difficulty = 1;
    std::vector<std::string> levelNames;
    engine::UISprite *star1 = nullptr, *star2 = nullptr, *star3 = nullptr, *star4 = nullptr, *star5 = nullptr;
    engine::UIProgressBar* progressSlider = nullptr;
    engine::UILabel* percentageComplete = nullptr;
    engine::UIBoxCollider* coll = nullptr;

    levelDifficultyController();
    void GetLevels();
    void SetupStars();
    bool WorldLocked() const;
    void DisableWorldButton();
    void SetProgressSlider();
    engine::Sequence AnimateSlider(float target);
    engine::Sequence AnimatePercentComplete(float target);
    void OnClick();

    // Met challenge values (of ten per level) over the given levels.
    static int CountCompleted(const std::vector<std::string>& levels);
    // "1 CHALLENGE TO UNLOCK!", "2 CHALLENGES TO UNLOCK!".
    static std::string ChallengesToUnlockText(int n);

private:
    void Start() override;
};

}  // namespace dirtline
