/*
 * Fills a bar from 0 by one step a frame, setting the exact target once another step would pass
 * it.
 */
#include "game/menus/ProgressSlider.h"

#include "engine/core/Time.h"
#include "engine/ui/UIProgressBar.h"

namespace dirtline {

namespace {
constexpr float kSliderStep = 0.02f;
}

engine::Sequence CountUpProgressSlider(engine::UIProgressBar* slider, float target) {
    // Read once for the whole count: at 1/30 s a frame, m is 2 and each step is 0.04.
    float m = 60.0f * engine::Time::deltaTime;
    if (m <= 0.0f) m = 1.0f;  // a first frame with no time yet still counts up
    float value = 0.0f;
    if (slider) slider->SetValue(value);
    while (true) {
        co_await engine::NextFrame();
        const float next = value + kSliderStep * m;
        if (next > target) break;
        value = next;
        if (slider) slider->SetValue(value);
    }
    if (slider) slider->SetValue(target);
}

}  // namespace dirtline
