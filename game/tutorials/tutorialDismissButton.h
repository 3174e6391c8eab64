#pragma once
// The okay button of the tutorial card ("Tutorial Okay Button"): puts the card away, or, after
// a first challenge is passed, restarts the run at the tutorial's second section.
#include "engine/core/Engine.h"

namespace dirtline {

class inputManager;
class UIController;

class tutorialDismissButton : public engine::Component {
public:
    bool okayButtonShouldDismiss = true;
    inputManager* inputManager_ = nullptr;  // on "2. Player"
    UIController* uiController = nullptr;   // on "UI Root"

    tutorialDismissButton();
    void OnClick();

private:
    void Start() override;
    void Press(const char* handler);
};

}  // namespace dirtline
