/*
 * Adds the smoothed accelerometer reading to the starting rotation as an offset in x and z,
 * leaving y alone.
 */
#include "game/presentation/cameraTiltController.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace dirtline {

namespace {
constexpr float tiltDegrees = 10.0f;  // per g of tilt
}  // namespace

void cameraTiltController::Start() {
    initialRotation = transform().eulerAngles();
    lowPassValue = engine::Input::acceleration();
    LowPassFilterFactor = AccelerometerUpdateInterval / LowPassKernelWidthInSeconds;
}

glm::vec3 cameraTiltController::LowPassFilterAccelerometer() {
    // With the default fields the factor is (1/60)/1, so a call closes about 1.7% of the gap; the
    // clamp stops a larger factor overshooting.
    lowPassValue += (engine::Input::acceleration() - lowPassValue) * std::clamp(LowPassFilterFactor, 0.0f, 1.0f);
    return lowPassValue;
}

void cameraTiltController::Update() {
    const glm::vec3 a = LowPassFilterAccelerometer();
    // This second call moves the filter again, so z uses a slightly newer value than x.
    const glm::vec3 b = LowPassFilterAccelerometer();
    transform().SetEulerAngles(glm::vec3(initialRotation.x + tiltDegrees * a.y, initialRotation.y,
                                         initialRotation.z - tiltDegrees * b.x));
}

}  // namespace dirtline
