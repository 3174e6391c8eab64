#pragma once
// The level's knock-over sign: a loose prop that the rider can send flying, put back where it
// stood whenever the rider restarts (and when the "u" key is released).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"

namespace engine {
class Rigidbody;
}

namespace dirtline {

class signController : public engine::Component {
public:
    glm::vec3 initPos{0.0f};
    glm::vec3 initRot{0.0f};  // Euler angles in degrees, each in [0, 360)

    void ResetSign();

private:
    // The start pose is taken as soon as the sign exists, so a restart that runs before the
    // sign's own start (the player is set up first at level start) finds it already recorded.
    void Awake() override;
    void Update() override;
    engine::Rigidbody* body_ = nullptr;
    glm::quat initRotation_{1.0f, 0.0f, 0.0f, 0.0f};  // the exact start rotation (initRot rounds it)
    bool recorded_ = false;
};

}  // namespace dirtline
