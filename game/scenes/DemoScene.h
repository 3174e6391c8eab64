#pragma once
// A small scene that shows the runtime at work until the game's own scenes replace it:
// a wheel that rolls along the ground and hops on a timed sequence.
#include "engine/core/Engine.h"

namespace dirtline {

class DemoHopper : public engine::Component {
public:
    float speed = 4.0f;       // metres per second along the ride
    float hopHeight = 1.5f;
    float hopEvery = 1.2f;    // seconds of game time between hops
    int hops = 0;
    bool inAir = false;

    DemoHopper();

private:
    void Start() override;
    void Update() override;
    engine::Sequence HopLoop();
    void Hop();
    float verticalSpeed_ = 0.0f;
};

void BuildDemoScene(engine::Runtime& runtime);

}  // namespace dirtline
