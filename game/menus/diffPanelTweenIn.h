#pragma once
// Brings its panel in once the screen has drawn its first frame: at the end of the first
// frame and one frame more, the transform tween on its object is switched on.
#include "engine/core/Engine.h"

namespace dirtline {

class diffPanelTweenIn : public engine::Component {
private:
    void Start() override;
    engine::Sequence TweenIn();
};

}  // namespace dirtline
