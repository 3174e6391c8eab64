#pragma once
// The finish line of a level: a trigger volume that ends the level on a physics step in which
// something stays inside it while a wheel is down and the rider is riding (active, has
// pedalled, has not crashed, has not already finished).
#include "engine/core/Engine.h"

namespace dirtline {

class EndOfLevelController;
class bikeState;

class endOfLevelCollider : public engine::Component {
public:
    EndOfLevelController* endOfLevelController = nullptr;  // on "2. Player"
    bikeState* bikeState_ = nullptr;

private:
    void Start() override;
    void OnTriggerStay(engine::Collider& other) override;
};

}  // namespace dirtline
