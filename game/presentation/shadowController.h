#pragma once
// The blob shadow under the thrown rider: after every frame's updates it puts its projector
// above the followed object (the rider's hip, or the bike), pointing straight down whatever the
// bike is doing. The bike state switches it on at a crash and off again at the restart
// ("Enable" and "Disable", also answered as messages). On "Blob Shadow Projector (Rider)".
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"

namespace engine {
class Projector;
}

namespace dirtline {

class shadowController : public engine::Component {
public:
    float shadowHeight = 3.0f;  // above the followed object
    int riderOrBike = 1;        // 1: the rider's hip ("HipControl"); otherwise the bike ("Bike")

    engine::Projector* proj = nullptr;
    engine::GameObject* GO = nullptr;
    bool shouldDisplayShadows = false;

    shadowController();
    void Enable();
    void Disable();

private:
    void Start() override;
    void LateUpdate() override;
    glm::quat downward_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace dirtline
