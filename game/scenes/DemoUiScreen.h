#pragma once
// The demo scene's interface: a panel that slides in with a title, a sprite, a progress bar
// of the wheel's run and three buttons in the game's shared looks (selected, call to action
// with a pulse, greyed), plus the on-screen pump button and trick stick, which drive the
// wheel together with the keyboard, the mouse and a gamepad.
#include "engine/core/Engine.h"

namespace engine {
class UILabel;
class UIProgressBar;
class VirtualButton;
class VirtualJoystick;
}  // namespace engine

namespace dirtline {

class DemoHopper;

// Keeps the demo's panel up to date and turns the controls into the wheel's moves.
class DemoUiController : public engine::Component {
public:
    DemoHopper* hopper = nullptr;
    engine::UILabel* status = nullptr;
    engine::UIProgressBar* progress = nullptr;
    engine::VirtualButton* pumpButton = nullptr;
    engine::VirtualJoystick* stick = nullptr;
    int clicks = 0;

    DemoUiController();
    void Selected();
    void CallToAction();

private:
    void Update() override;
};

// Adds the interface to the demo scene; the wheel is the scene's hopper.
void BuildDemoUiScreen(engine::Runtime& runtime, DemoHopper* hopper);

}  // namespace dirtline
