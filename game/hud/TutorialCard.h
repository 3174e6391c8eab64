#pragma once
// A tutorial's card: it drops in at the end of the frame it is asked for (stopping time when it
// comes in the middle of a lesson) and flies out when dismissed, letting time ramp back unless
// more cards of the same lesson are to follow.
#include "engine/core/Engine.h"

namespace dirtline {

class UIController;

class TutorialCard {
public:
    explicit TutorialCard(UIController& ui) : ui_(ui) {}

    void TweenIn(bool isMidLevel);
    void TweenOut();
    void FinishTransition();
    // On a restart: the card back at its starting place at once, no transition pending.
    void PutBack();

private:
    engine::Sequence TutorialCardIn(bool isMidLevel);

    UIController& ui_;
};

}  // namespace dirtline
