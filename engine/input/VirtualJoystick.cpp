/*
 * Turns a touch, or the bound axes when there is none, into a stick deflection. ProcessInput first
 * runs down the tap window, then picks the raw deflection and counts taps, and SetDeflection
 * derives position, angle and squared length together so they agree.
 */
#include "engine/input/VirtualJoystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/input/InputFrame.h"

namespace engine {

void VirtualJoystick::SetDeflection(glm::vec2 raw) {
    float length = glm::length(raw);
    if (length > 1.0f) raw /= length;
    // The dead zone is tested on the length before clamping. A raw (3, 4) has length 5 and becomes
    // (0.6, 0.8), at about 53 degrees.
    if (length < deadZone || length == 0.0f) raw = glm::vec2(0.0f);
    position = raw;
    squaredDeflection = glm::dot(raw, raw);
    angle = squaredDeflection > 0.0f ? std::atan2(raw.y, raw.x) * Mathf::Rad2Deg : 0.0f;
}

// Later taps do not extend the window: with 0.3 seconds, taps at 0, 0.2 and 0.4 count 1, 2, then 1
// again.
void VirtualJoystick::Tap() {
    if (tapWindow_ > 0.0f) {
        ++tapCount;
    } else {
        tapCount = 1;
        tapWindow_ = tapResetTime;
    }
}

void VirtualJoystick::ProcessInput(const InputFrame& frame, InputSystem& input) {
    if (tapWindow_ > 0.0f) {
        tapWindow_ -= Time::unscaledDeltaTime;
        if (tapWindow_ <= 0.0f) tapCount = 0;
    }
    bool newTouch = false;
    const Touch* touch = TrackTouch(frame, input, newTouch);
    if (newTouch) Tap();
    glm::vec2 raw{};
    if (touch) {
        glm::vec4 r = PixelRegion();
        float radius = 0.5f * std::min(r.z, r.w);
        glm::vec2 centre{r.x + r.z * 0.5f, r.y + r.w * 0.5f};
        // Pixel y grows downwards, hence the flip. In a 100 by 100 region at the origin, a touch
        // at (50, 25) gives (0, 0.5).
        if (radius > 0.0f) raw = (touch->position - centre) / radius * glm::vec2(1.0f, -1.0f);
        boundOut_ = false;
    } else {
        auto axis = [&](const std::string& name) {
            auto it = frame.axes.find(name);
            return it == frame.axes.end() ? 0.0f : it->second;
        };
        raw = {axis(horizontalAxis), axis(verticalAxis)};
        // A bound stick leaving its dead zone counts as a tap, so a double flick toggles too.
        bool out = glm::length(raw) >= deadZone && glm::length(raw) > 0.0f;
        if (out && !boundOut_) Tap();
        boundOut_ = out;
    }
    SetDeflection(raw);
    // A touch resting inside the dead zone still counts as holding the stick.
    isHeld = touch != nullptr || squaredDeflection > 0.0f;
}

// The tap count and its window are left as they are.
void VirtualJoystick::ResetControl() {
    position = glm::vec2(0.0f);
    squaredDeflection = angle = 0.0f;
    isHeld = boundOut_ = false;
}

void VirtualJoystick::Paint(Overlay& overlay) const {
    glm::vec4 r = PixelRegion();
    float radius = 0.5f * std::min(r.z, r.w);
    glm::vec2 centre{r.x + r.z * 0.5f, r.y + r.w * 0.5f};
    glm::vec4 ring = color;
    ring.w *= alpha * 0.5f;
    FillCircle(overlay, centre, radius, ring);
    glm::vec4 knob = color;
    knob.w *= alpha;
    FillCircle(overlay, centre + position * glm::vec2(1.0f, -1.0f) * radius, radius * 0.4f, knob);
}

}  // namespace engine
