#pragma once
// The level camera on "Main Camera": side-on from slightly behind and above the bike, further
// back and further out the faster it goes, keeping the bike between fixed heights on screen.
// After a crash it swings over to the rider's falling body ("HipControl"); after the finish it
// drifts up and away. It moves after every other per-frame update, and not at all while the
// game is paused.
#include <array>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"

namespace engine {
class Camera;
class Rigidbody;
}  // namespace engine

namespace dirtline {

class bikeState;

class CameraFollow : public engine::Component {
public:
    static constexpr int avgSize = 200;

    engine::GameObject* bike = nullptr;    // "2. Player"
    engine::GameObject* player = nullptr;  // "HipControl"
    bikeState* bikeState_ = nullptr;
    float cameraOffsetx = 0.0f, cameraOffsety = 0.0f, cameraOffsetz = 0.0f;
    glm::vec3 initialPosition{0.0f};
    glm::vec3 initialRotation{0.0f};  // Euler degrees
    glm::vec3 endRotation{0.0f};
    bool cameraStopped = false;
    glm::vec3 cameraEndTargetPosition{0.0f};
    float newPosZ = 0.0f;
    int avgCounter = 1;  // 1-based slot of the next speed sample
    std::array<float, avgSize> avgBikeSpeed{};

    CameraFollow();
    // Records one speed sample and returns the window's average.
    float AvgBikeSpeed();
    // Back to the start placement with an empty speed window (the slot counter carries on).
    void ResetCameraLocation();

private:
    void Start() override;
    void LateUpdate() override;
    float BikeViewportHeight() const;
    engine::Camera* camera_ = nullptr;
    engine::Rigidbody* bikeBody_ = nullptr;
};

}  // namespace dirtline
