#pragma once
// A level's progress bar counted up from empty: it grows by a fixed step of 0.02 a frame (scaled
// to 60 frames a second of the frame time it starts with) and ends exactly on its target.
// The level rows and the level details both count their bars up this way.
#include "engine/core/Sequence.h"

namespace engine {
class UIProgressBar;
}

namespace dirtline {

engine::Sequence CountUpProgressSlider(engine::UIProgressBar* slider, float target);

}  // namespace dirtline
