#pragma once
// The level's safety net. Two walls just inside the track's depth keep everything on the riding
// plane (a tumbling rider or sign never drifts off the track's edge and falls through the
// world), and any body that still gets far below the lowest ground or past either end of the
// level is stopped there, asleep; a rider still riding when that happens has crashed.
// On "Level Floor", built with the level.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"

namespace engine {
class Rigidbody;
}

namespace dirtline {

class bikeState;

class LevelFloor : public engine::Component {
public:
    // Limits of the world's bodies: below floorY or outside [minX, maxX] a body is stopped.
    float minX = -1.0e6f, maxX = 1.0e6f, floorY = -1.0e6f;

    // Builds "Level Floor" for ground spanning lo to hi (x, y) and depthHalf either side of the
    // riding plane.
    static LevelFloor* Build(engine::Runtime& runtime, glm::vec2 lo, glm::vec2 hi, float depthHalf);

    // Stops the bodies that are out of bounds now; how many were stopped. Runs every physics step.
    int StopEscapedBodies();

private:
    void Start() override;
    void FixedUpdate() override;

    std::vector<engine::Rigidbody*> bodies_;  // scratch, refilled every step
    bikeState* bikeState_ = nullptr;
};

}  // namespace dirtline
