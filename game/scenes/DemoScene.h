#pragma once
// A small lit scene that shows the runtime and the renderer at work until the game's own
// scenes replace it: a rolling hill line of dirt and grass under a woodland sky, a few
// props, and a wheel that rolls along and hops on a timed sequence, leaving a trail, with a
// blob shadow under it.
#include "engine/core/Engine.h"

namespace dirtline {

class DemoHopper : public engine::Component {
public:
    float speed = 4.0f;       // metres per second along the ride
    float hopHeight = 1.5f;
    float hopEvery = 1.2f;    // seconds of game time between hops
    float radius = 0.5f;
    bool autoHop = true;      // hop on the timer; off when the player drives the wheel
    int hops = 0;
    bool inAir = false;

    DemoHopper();
    void Hop();
    // The height of the ground line at x.
    static float GroundHeight(float x);

private:
    void Start() override;
    void Update() override;
    engine::Sequence HopLoop();
    float verticalSpeed_ = 0.0f;
};

// Keeps a blob shadow above the object it follows, pointing down.
class DemoShadowFollow : public engine::Component {
public:
    engine::Transform* target = nullptr;
    float height = 4.0f;

private:
    void LateUpdate() override;
};

void BuildDemoScene(engine::Runtime& runtime);

}  // namespace dirtline
