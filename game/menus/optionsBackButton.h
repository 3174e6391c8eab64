#pragma once
// The options' back button: closes the options with the menu click.
// It reads the on-screen button on its own object every frame.
#include "engine/core/Engine.h"

namespace engine {
class VirtualButton;
}

namespace dirtline {

class MainMenuController;

class optionsBackButton : public engine::Component {
public:
    engine::VirtualButton* button = nullptr;  // found on this object when the scene starts
    void Press();

private:
    void Start() override;
    void Update() override;
    MainMenuController* mainMenu_ = nullptr;
};

}  // namespace dirtline
