#pragma once
// The help panel: how to pump, lean, spin and trick, brought up by the help button while the
// game's time is stopped, and sent away by its own button.
#include "engine/core/Engine.h"

namespace dirtline {

class UIController;

class TrickHowToPanel {
public:
    explicit TrickHowToPanel(UIController& ui) : ui_(ui) {}

    void TweenIn();
    void TweenOut();

private:
    engine::Sequence DisableTrickHowToPanelWithDelay();

    UIController& ui_;
};

}  // namespace dirtline
