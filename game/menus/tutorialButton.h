#pragma once
// The main menu's tutorials button: a tap opens the tutorial select.
#include "engine/core/Engine.h"

namespace dirtline {

class MainMenuController;

class tutorialButton : public engine::Component {
public:
    tutorialButton();
    void OnClick();

private:
    void Start() override;
    MainMenuController* mainMenu_ = nullptr;
};

}  // namespace dirtline
