#pragma once
// The main menu's rider-and-bike button: a tap opens character select.
#include "engine/core/Engine.h"

namespace dirtline {

class MainMenuController;

class characterSelectButton : public engine::Component {
public:
    characterSelectButton();
    void OnClick();

private:
    void Start() override;
    MainMenuController* mainMenu_ = nullptr;
};

}  // namespace dirtline
