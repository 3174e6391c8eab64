#pragma once
// The layout the level select's details panels and the in-level level panel share: the level's
// name and high score, four challenge rows each with its dot, the tier highlight with its three
// markers, and the level's progress bar, found by child name. Both panels keep the parts in
// fields of the same names, so one finder fills either. Also what both show of a level: the
// challenge values met and the target-trick row's text.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
class UILabel;
class UIProgressBar;
class UISprite;
}  // namespace engine

namespace dirtline {

struct LevelDetailsPanel {
    // The component of type T on the child at path under root, or none.
    template <class T>
    static T* Part(engine::Transform& root, const char* path) {
        engine::Transform* t = root.Find(path);
        return t ? t->gameObject().GetComponent<T>() : nullptr;
    }

    // Fills the panel's shared part fields from its children; a missing child leaves none.
    template <class Panel>
    static void FindParts(Panel& panel) {
        engine::Transform& t = panel.transform();
        panel.highScoreLabel = Part<engine::UILabel>(t, "1. High Score");
        panel.levelNameLabel = Part<engine::UILabel>(t, "2. Level Title");
        engine::Transform* highlight = t.Find("3d. Difficulty Highlight");
        panel.difficultyHighlight = highlight ? &highlight->gameObject() : nullptr;
        panel.highlightEasy = t.Find("3d. Easy_Position");
        panel.highlightMedium = t.Find("3d. Medium_Position");
        panel.highlightHard = t.Find("3d. Hard_Position");
        panel.progressSlider = Part<engine::UIProgressBar>(t, "4. Progress Bar");
        panel.challenge1Label = Part<engine::UILabel>(t, "5. Challenge1");
        panel.challenge2Label = Part<engine::UILabel>(t, "6. Challenge2");
        panel.challenge3Label = Part<engine::UILabel>(t, "7. Challenge3");
        panel.challenge4Label = Part<engine::UILabel>(t, "8. Challenge4");
        panel.challenge_Sprite_1 = Part<engine::UISprite>(t, "5. Challenge1/Challenge_Sprite_1/Challenge_Sprite_1_dot");
        panel.challenge_Sprite_2 = Part<engine::UISprite>(t, "6. Challenge2/Challenge_Sprite_2/Challenge_Sprite_2_dot");
        panel.challenge_Sprite_3 = Part<engine::UISprite>(t, "7. Challenge3/Challenge_Sprite_3/Challenge_Sprite_3_dot");
        panel.challenge_Sprite_4 = Part<engine::UISprite>(t, "8. Challenge4/Challenge_Sprite_4/Challenge_Sprite_4_dot");
    }

    // The highlight's marker for a tier: Easy for 1 and below, Medium for 2, Hard above.
    template <class Panel>
    static engine::Transform* MarkerFor(const Panel& panel, int tier) {
        return tier <= 1 ? panel.highlightEasy : tier == 2 ? panel.highlightMedium : panel.highlightHard;
    }

    // "Do an " before a name whose first character is an upper-case vowel, "Do a " otherwise,
    // then the name in lower case.
    static std::string TargetTrickText(const std::string& trickName);
    // How many of a level's ten challenge values are met: completing it, and the level score,
    // trick score and target trick of each of the three tiers.
    static int CompletedValues(const std::string& levelId);
};

}  // namespace dirtline
