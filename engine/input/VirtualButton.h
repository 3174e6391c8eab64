#pragma once
// An on-screen button. Held while the touch that began on it stays down (wherever it moves),
// or while its bound named button is held (keyboard and gamepad on a desktop). pressedThisFrame
// and releasedThisFrame are true for the one frame in which a press begins or ends.
// ForceRelease lets go without a release: the finger (or key) keeping it down is ignored until
// it is lifted, and releasedThisFrame is not set by it.
#include <string>

#include "engine/input/VirtualControl.h"

namespace engine {

class VirtualButton : public VirtualControl {
public:
    std::string boundButton;  // a named button that also holds this button; empty for none

    bool pressed = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;

    void ForceRelease();

    void ProcessInput(const InputFrame& frame, InputSystem& input) override;
    void Paint(Overlay& overlay) const override;

protected:
    void ResetControl() override;

private:
    bool touchForced_ = false;
    bool boundForced_ = false;
};

}  // namespace engine
