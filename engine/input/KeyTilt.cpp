/*
 * Eases a tilt reading towards the pressed direction's target at a rate independent of how frames
 * divide the time.
 */
#include "engine/input/KeyTilt.h"

#include <cmath>

namespace engine {

float KeyTilt::Step(int direction, float dt) {
    float target = static_cast<float>(direction) * amount;
    if (easeSeconds <= 0.0f) {
        value = target;
    } else if (dt > 0.0f) {
        // A step of dt equal to easeSeconds covers about 63% of the remaining gap.
        value += (target - value) * (1.0f - std::exp(-dt / easeSeconds));
    }
    if (std::abs(value - target) < 0.002f) value = target;
    return value;
}

}  // namespace engine
