#pragma once
// Answers the background writer's completions at the start of every frame, so a save's
// success or failure reaches the game on the main loop.
#include "engine/core/Runtime.h"
#include "engine/core/Subsystem.h"

namespace engine {

class BackgroundWriterFrame : public Subsystem {
public:
    explicit BackgroundWriterFrame(Runtime& /*runtime*/) {}
    void BeginFrame() override;
};

}  // namespace engine
