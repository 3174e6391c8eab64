#pragma once
// An on-screen analog stick. The stick's circle is the largest one centred in its region.
// A touch that began on it deflects it by its offset from the centre over the radius, held
// to the unit circle; y is up. Inside the dead zone (a fraction of the radius) it reads 0.
// Without a touch, the bound axes drive it (the trick stick from a gamepad or keys).
//   squaredDeflection  x*x + y*y, 1 at full deflection
//   angle              atan2(y, x) in degrees, counter-clockwise from the right, in (-180, 180]
//   tapCount           touches begun within tapResetTime of the first of the series; falls to 0
//                      when that time runs out. The game may write it.
#include <string>

#include "engine/input/VirtualControl.h"

namespace engine {

class VirtualJoystick : public VirtualControl {
public:
    float deadZone = 0.2f;
    float tapResetTime = 0.3f;  // real seconds
    std::string horizontalAxis = "TrickHorizontal";
    std::string verticalAxis = "TrickVertical";

    glm::vec2 position{};  // deflection, each in [-1, 1]
    float squaredDeflection = 0.0f;
    float angle = 0.0f;
    int tapCount = 0;
    bool isHeld = false;   // a touch or the bound axes hold it out of its dead zone

    // The reading for a raw deflection (before the dead zone), as ProcessInput applies it.
    void SetDeflection(glm::vec2 raw);

    void ProcessInput(const InputFrame& frame, InputSystem& input) override;
    void Paint(Overlay& overlay) const override;

protected:
    void ResetControl() override;

private:
    void Tap();
    float tapWindow_ = 0.0f;
    bool boundOut_ = false;
};

}  // namespace engine
