#pragma once
// The game's time scale as the in-level screen sets it: stopped for a panel, ramped down to a
// stop, or ramped back up over a dozen frames after a tutorial card. A ramp holds, and leaves
// the time scale alone, while a panel has paused the game.
#include "engine/core/Engine.h"

namespace dirtline {

class TimeRamps {
public:
    explicit TimeRamps(engine::Component& owner) : owner_(owner) {}

    static void StopTime();
    void SlowDownTime();
    void SpeedUpTime();

private:
    engine::Sequence SlowDownTimeCoroutine();
    engine::Sequence SpeedUpTimeCoroutine();

    engine::Component& owner_;
};

}  // namespace dirtline
