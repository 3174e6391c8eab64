#pragma once
// The panels that interrupt play: the level panel ("Middle Text") with the start-of-level
// details, and the button panel ("Pause Buttons") for a pause, a crash and the end of a level or
// tutorial. Every slide runs on real time; the steps that switch a panel off afterwards count
// game time.
#include <optional>
#include <string>

#include "engine/core/Engine.h"

namespace dirtline {

class PanelButtons;
class UIController;

class OverlayPanels {
public:
    explicit OverlayPanels(UIController& ui) : ui_(ui) {}

    void StartOfLevelDetailsImmediate();
    void StartLevelDetailsTweenIn();
    void TweenOutStartDetails();
    void PauseTweenIn();
    void TutorialPauseTweenIn();
    void TweenOutMenu();
    void TweenOutMenuForTutorial();
    void CrashTweenIn();
    void EndOfLevelTweenIn();
    void EndOfTutorialTweenIn();
    void SetReplayButtonText(const std::string& text);

    // The level panel's own steps; it switches itself off in tutorials.
    void ResetLevelPanel();
    void LevelPanelEndOfLevelSequence();

private:
    // The button panel over play, its buttons set by `configure`; the controls fade first where
    // the caller has not faded them already, and a message goes up with it when there is one.
    void ButtonPanelIn(void (PanelButtons::*configure)(), bool fadeControls,
                       const std::optional<std::string>& message = std::nullopt, float messageDelay = 0.0f);
    void SlidePanel(engine::GameObject* panel, engine::GameObject* from, engine::GameObject* to, float seconds,
                    bool easeOut);
    void ButtonPanelOut();
    void ReturnToPlay();

    engine::Sequence LevelDetailsAfterFade();
    engine::Sequence DisableLevelDetailsWithDelay();
    engine::Sequence DisablePauseMenuPanelWithDelay(float delay);
    engine::Sequence EndOfLevelMiddleTextIn();

    UIController& ui_;
};

}  // namespace dirtline
