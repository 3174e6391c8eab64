#pragma once
// Puts the rider's ghost into every level that opens with a best run to race: the level's
// best-time replay, when this game can still play it and it holds the rider's path. Not in
// the tutorials, not while a replay plays, and not when the player has turned the ghost off
// in the options ("ghostEnabled" 0).
// A runtime service: the app makes it; tests that never do ride without a ghost.
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Subsystem.h"

namespace dirtline {

class RiderGhost;

class GhostSpawner : public engine::Subsystem {
public:
    explicit GhostSpawner(engine::Runtime& runtime) : runtime_(runtime) {}

    void SceneLoaded() override;

    // The ghost of the level open now, or null.
    RiderGhost* ghost() const;

private:
    engine::Runtime& runtime_;
};

}  // namespace dirtline
