#pragma once
// Something that produces input events: the desktop devices, a script, a bot.
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

class InputSource {
public:
    virtual ~InputSource() = default;
    // Adds the events that belong to the frame starting at clock (seconds of frames since the
    // start of the run); frameSeconds is the real length of the frame before it.
    virtual void Poll(double clock, float frameSeconds, std::vector<InputEvent>& out) = 0;
};

}  // namespace engine
