#pragma once
// The main menu's options button: a tap opens the options.
#include "engine/core/Engine.h"

namespace dirtline {

class MainMenuController;

class optionsButton : public engine::Component {
public:
    optionsButton();
    void OnClick();

private:
    void Start() override;
    MainMenuController* mainMenu_ = nullptr;
};

}  // namespace dirtline
