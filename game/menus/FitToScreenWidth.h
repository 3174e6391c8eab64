#pragma once
// Shrinks a row of the interface that was laid out for a 16:9 screen so that it fits a
// narrower one (4:3, 5:4) whole, keeping a margin at each side; wider screens leave it as it
// is. Follows the window as it is resized.
#include "engine/core/Engine.h"

namespace dirtline {

class FitToScreenWidth : public engine::Component {
public:
    float designWidth = 1280.0f;  // interface units the row needs, margins included
    float share = 1.0f;           // the part of the screen's width the row may take

    // The scale for a screen this many interface units wide.
    static float ScaleFor(float screenUnits, float designWidth);

private:
    void LateUpdate() override;
};

}  // namespace dirtline
