#include "game/hud/InputModeDisplay.h"

#include "engine/input/Input.h"
#include "engine/input/InputFrame.h"
#include "engine/input/InputSystem.h"

namespace dirtline {

int InputModeDisplay::ModeOf(const engine::InputFrame& frame) {
    for (const engine::Touch& t : frame.touches)
        if (t.phase == engine::TouchPhase::Began) return 1;
    // Axes are left out: a gamepad trigger at rest reads as a full value on some axes.
    if (!frame.keysDown.empty() || !frame.padDown.empty() || frame.backDown) return -1;
    return 0;
}

void InputModeDisplay::Start() { Apply(); }

void InputModeDisplay::Update() {
    if (runtime().FindService<engine::InputSystem>()) {
        const int mode = ModeOf(engine::Input::frame());
        if (mode != 0) lastInputWasTouch = mode > 0;
    }
    if (!applied_ || shownTouch_ != lastInputWasTouch) Apply();
}

void InputModeDisplay::Apply() {
    applied_ = true;
    shownTouch_ = lastInputWasTouch;
    if (touchHints) touchHints->SetActive(shownTouch_);
    if (keyHints) keyHints->SetActive(!shownTouch_);
}

}  // namespace dirtline
