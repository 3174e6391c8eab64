#pragma once
// Sizes the menu buttons it sits on when the scene starts.
#include "engine/core/Engine.h"

namespace dirtline {

class menuButtonsScaleAndPosition : public engine::Component {
public:
    float requestedScale = 0.8f;
    // Only a request of 0.9 is kept; any other gives 0.7.
    static float ScaleFor(float requested) { return requested == 0.9f ? 0.9f : 0.7f; }

private:
    void Start() override;
};

}  // namespace dirtline
