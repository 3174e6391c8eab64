/*
 * Start measures the offsets from the scene's own placement, and Update reuses them each frame.
 * Without a bike the camera stays put.
 */
#include "game/presentation/CameraFollow_OverShoulder.h"

#include "engine/render/Camera.h"

namespace dirtline {

namespace {
constexpr float lowOnScreen = 0.4f;
constexpr float highOnScreen = 0.7f;
}  // namespace

void CameraFollow_OverShoulder::Start() {
    camera_ = GetComponent<engine::Camera>();
    if (!camera_) camera_ = engine::Camera::main();
    if (!bike) return;
    cameraOffsetx = transform().position().x - bike->transform().position().x;
    cameraOffsetz = transform().position().z - bike->transform().position().z;
    initialPosition = transform().position();
}

void CameraFollow_OverShoulder::Update() {
    if (!bike || !camera_) return;
    const float v = camera_->WorldToViewportPoint(bike->transform().position()).y;
    // At 0.8 the correction is -0.1, and subtracting it raises the camera by 0.1, bringing the
    // bike lower in view.
    float c = 0.0f;
    if (v < lowOnScreen) c = lowOnScreen - v;
    else if (v > highOnScreen) c = highOnScreen - v;
    transform().SetPosition(
        glm::vec3(bike->transform().position().x + cameraOffsetx, transform().position().y - c, cameraOffsetz));
}

}  // namespace dirtline
