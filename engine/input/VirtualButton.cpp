/*
 * Combines an owned touch and a bound named button into one pressed state, then derives the press
 * and release edges by comparing it with the previous frame's.
 */
#include "engine/input/VirtualButton.h"

#include <algorithm>

#include "engine/input/InputFrame.h"

namespace engine {

void VirtualButton::ForceRelease() {
    // The touch stays owned, only ignored. With pressed cleared here, the next ProcessInput sees
    // no earlier press and so reports no release.
    if (touchId_ >= 0) touchForced_ = true;
    if (pressed && !boundButton.empty()) boundForced_ = true;
    pressed = false;
    pressedThisFrame = false;
}

void VirtualButton::ProcessInput(const InputFrame& frame, InputSystem& input) {
    bool was = pressed;
    bool newTouch = false;
    const Touch* touch = TrackTouch(frame, input, newTouch);
    // The ignore flag ends with the touch it was set for, so a new finger presses at once.
    if (!touch || newTouch) touchForced_ = false;
    bool boundHeld = !boundButton.empty() && frame.buttons.count(boundButton) > 0;
    if (!boundHeld) boundForced_ = false;

    pressed = (touch && !touchForced_) || (boundHeld && !boundForced_);
    pressedThisFrame = pressed && !was;
    releasedThisFrame = !pressed && was;
}

void VirtualButton::ResetControl() {
    pressed = pressedThisFrame = releasedThisFrame = false;
    touchForced_ = boundForced_ = false;
}

void VirtualButton::Paint(Overlay& overlay) const {
    glm::vec4 r = PixelRegion();
    glm::vec4 c = color;
    c.w *= alpha * (pressed ? 1.0f : 0.6f);
    FillCircle(overlay, {r.x + r.z * 0.5f, r.y + r.w * 0.5f}, 0.5f * std::min(r.z, r.w), c);
}

}  // namespace engine
