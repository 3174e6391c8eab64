#pragma once
// Delivers the game services' queued answers at the start of every frame, so callbacks reach
// the game on the main loop between frames' work and never inside the call that asked.
#include "engine/core/Runtime.h"
#include "engine/core/Subsystem.h"

namespace engine {

class GameServicesFrame : public Subsystem {
public:
    explicit GameServicesFrame(Runtime& /*runtime*/) {}
    void BeginFrame() override;
};

}  // namespace engine
