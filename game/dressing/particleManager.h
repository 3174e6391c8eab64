#pragma once
// The two pumping trails behind the bike: the air trail while the rider pumps with both wheels
// and both pegs in the air, the ground trail while the rider pumps with the back wheel down.
#include "engine/core/Component.h"

namespace engine {
class TrailRenderer;
}

namespace dirtline {

class bikeState;

class particleManager : public engine::Component {
public:
    engine::TrailRenderer* airPumpTrail = nullptr;     // "Air Pump Trail"
    engine::TrailRenderer* groundPumpTrail = nullptr;  // "Ground Pump Trail"
    bool shouldHaveGroundTrail = true;

    particleManager();

    // Clears both trails (a restart).
    void Reset();

private:
    void Start() override;
    void Update() override;
    bikeState* bikeState_ = nullptr;
};

}  // namespace dirtline
