#pragma once
// Tilts the camera it sits on by the device's tilt, through a low-pass filter that advances
// two steps a frame.
#include <glm/glm.hpp>

#include "engine/core/Engine.h"

namespace dirtline {

class cameraTiltController : public engine::Component {
public:
    glm::vec3 initialRotation{0.0f};  // Euler degrees
    float AccelerometerUpdateInterval = 1.0f / 60.0f;
    float LowPassKernelWidthInSeconds = 1.0f;
    float LowPassFilterFactor = 0.0f;
    glm::vec3 lowPassValue{0.0f};

    // One filter step towards the current reading.
    glm::vec3 LowPassFilterAccelerometer();

private:
    void Start() override;
    void Update() override;
};

}  // namespace dirtline
