#pragma once
// Tilt from keys, eased like a device: holding a tilt key leans the reading towards the
// key's tilt, letting go lets it settle back to level, each with the same time constant.
// Once it is within a hair of level it reads exactly 0, as a device lying flat.
namespace engine {

class KeyTilt {
public:
    float amount = 0.6f;       // g while a key is held
    float easeSeconds = 0.1f;  // time constant
    float value = 0.0f;

    // direction: -1 left, +1 right, 0 none (both keys cancel). Returns the new value.
    float Step(int direction, float dt);
};

}  // namespace engine
