#pragma once
// The card that tells the player what a finished level unlocked. While it is up the top text's
// queue waits; its OKAY sends it away and brings the end-of-level panel in.
#include <string>

#include "engine/core/Engine.h"

namespace dirtline {

class UIController;

class UnlockCard {
public:
    explicit UnlockCard(UIController& ui) : ui_(ui) {}

    void TweenIn(const std::string& headline, const std::string& details);
    void Dismiss();

private:
    engine::Sequence DisableChallengePanelWithDelay();

    UIController& ui_;
};

}  // namespace dirtline
