#pragma once
// A trigger volume on a part of the rider: the rider's body touching the ground, a manual pad
// or (outside glitch mode) a grind surface during a run is a crash. Sits under "2. Player" so
// its "PlayerCrashed" message reaches the bike state.
#include "engine/core/Engine.h"

namespace dirtline {

class bikeState;

class crash_collision : public engine::Component {
public:
    bikeState* bikeState_ = nullptr;
    bool glitchModeEnabled = false;

private:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace dirtline
