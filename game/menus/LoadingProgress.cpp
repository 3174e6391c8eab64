/*
 * Turns accumulated unscaled frame time into an eased fraction each frame and hands it to the bar.
 */
#include "game/menus/LoadingProgress.h"

#include <algorithm>

#include "engine/ui/UIProgressBar.h"

namespace dirtline {

float LoadingProgress::ValueAt(float elapsed, float expected) {
    if (expected <= 0.0f) return 1.0f;
    const float t = std::clamp(elapsed / expected, 0.0f, 1.0f);
    // Halfway through the wait this gives 0.75.
    return 1.0f - (1.0f - t) * (1.0f - t);  // ease out
}

void LoadingProgress::Update() {
    elapsed_ += engine::Time::unscaledDeltaTime;
    if (bar) bar->SetValue(ValueAt(elapsed_, expectedSeconds));
}

}  // namespace dirtline
