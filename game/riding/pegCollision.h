#pragma once
// A trigger volume on a peg: coming down on a grind surface in the middle of a spin or an air
// trick is a crash, unless glitch mode or advanced grinds are on.
#include "engine/core/Engine.h"

namespace dirtline {

class bikeState;

class pegCollision : public engine::Component {
public:
    bikeState* bikeState_ = nullptr;
    bool glitchModeEnabled = false;
    bool advancedGrindsEnabled = false;

private:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace dirtline
