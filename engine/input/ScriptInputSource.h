#pragma once
// Plays an input script: each event goes into the first frame whose clock has reached its time.
#include "engine/input/InputScript.h"
#include "engine/input/InputSource.h"

namespace engine {

class ScriptInputSource : public InputSource {
public:
    explicit ScriptInputSource(InputScript script) : script_(std::move(script)) {}
    void Poll(double clock, float frameSeconds, std::vector<InputEvent>& out) override;
    bool finished() const { return next_ >= script_.events.size(); }

    // Frame clocks are sums of frame lengths; a script time this close counts as reached.
    static constexpr double kTimeTolerance = 1e-4;

private:
    InputScript script_;
    size_t next_ = 0;
};

}  // namespace engine
