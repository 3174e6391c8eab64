#pragma once
// The gameplay controls as the in-level screen keeps them: looked up when the screen is made,
// hidden while a feature is locked or not yet taught in a tutorial, scaled on tablets, re-skinned
// while the trick modifier or the opposite spin is on, and faded out and back for the panels
// (through the player's input manager, which owns the controls' own timers).
#include "engine/core/Engine.h"

namespace dirtline {

class UIController;

class HudControls {
public:
    explicit HudControls(UIController& ui) : ui_(ui) {}

    void GetUIButtons();
    void SetButtonsEnabled();
    void CalculateScreenWidth();
    void ScaleButtons(float scale);
    // A screen whose diagonal is over 6.5 inches and whose long side is under twice its short
    // side (in whole-number division) is a tablet. Unknown dots per inch: a phone.
    static bool IsTablet(int width, int height, float dpi);
    void TutorialSpecificComponentChanges();

    void trickModifierToggle();
    void ToggleAltTrickTexture(int num);
    void SpinModifierToggle();
    // Back to the normal spin sprites, then whatever the bike's opposite-spin flag asks for.
    void ResetSpinTexture();

    void FadeOut();
    void HideAtOnce();
    // The start-of-level details: the controls stay out, without the return timer.
    void HideForStartOfLevel();
    // The controls come back after `delay` seconds of game time.
    void StartEnableButtons(float delay);

private:
    engine::Sequence enableButtonsWithDelay(float t);

    UIController& ui_;
};

}  // namespace dirtline
