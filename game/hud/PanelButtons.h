#pragma once
// Which buttons the pause panel shows, by what brought it up: the pause, crash and end of a
// level, and a tutorial's pause, crash and end; and the way on (the next level, else the level
// select) highlighted once a level is fully done.
#include "engine/core/Engine.h"

namespace dirtline {

class UIController;

class PanelButtons {
public:
    explicit PanelButtons(UIController& ui) : ui_(ui) {}

    void EnableEndOfLevelButtons();
    // Back to the pause set, a moment after a restart from the crash or end panel.
    void DisableEndOfLevelButtons();
    void EnablePauseTutorialButtons();
    void EnableTutorialCrashButtons();
    void EnableEndOfTutorialButtons();
    void HighlightNextLevelButton();
    void DisableNextLevelHighlight();

private:
    engine::Sequence changeButtonOverlayBack();
    void TutorialPanelButtons(bool resume);

    UIController& ui_;
};

}  // namespace dirtline
