#pragma once
// A simpler follow camera: it keeps its start-time distance from the bike along x and z and
// moves up or down only when the bike leaves the band from 0.4 to 0.7 of the screen height.
#include <glm/glm.hpp>

#include "engine/core/Engine.h"

namespace engine {
class Camera;
}

namespace dirtline {

class CameraFollow_OverShoulder : public engine::Component {
public:
    engine::GameObject* bike = nullptr;  // set by the scene
    float cameraOffsetx = 0.0f, cameraOffsetz = 0.0f;
    glm::vec3 initialPosition{0.0f};

private:
    void Start() override;
    void Update() override;
    engine::Camera* camera_ = nullptr;
};

}  // namespace dirtline
