#pragma once
// A click dispatcher for the in-level menu's own buttons, by the button's name: "1. Resume
// Button" slides the pause panel away; "4. Menu Button" leaves for the screen the level was
// started from, through the loading scene, with time running again. Other names do nothing.
#include "engine/core/Engine.h"

namespace dirtline {

class UIController;

class InGameMenuButtons : public engine::Component {
public:
    UIController* uiController = nullptr;

    InGameMenuButtons();
    void OnClick();

private:
    void Start() override;
};

}  // namespace dirtline
