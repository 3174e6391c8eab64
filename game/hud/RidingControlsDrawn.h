#pragma once
// Whether the level's own on-screen buttons (pause, restart, help and the riding controls) are
// drawn. A screen laid over a running level that brings its own controls (the replay viewer)
// turns them off while it is up, and back on when it goes. Only their drawing stops: the
// controls still read the touches of the run, so a replay that pressed them plays out as it
// was ridden.
#include "engine/core/Engine.h"

namespace dirtline {

struct RidingControlsDrawn {
    static void Set(engine::Runtime& runtime, bool drawn);
    // False when they are turned off, or the level has none.
    static bool Get(engine::Runtime& runtime);
};

}  // namespace dirtline
