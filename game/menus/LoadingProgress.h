#pragma once
// The loading screen's progress mark: a bar that fills over the expected wait, eased so it
// slows as it nears the end, and full once the next scene is due.
#include "engine/core/Engine.h"

namespace engine {
class UIProgressBar;
}

namespace dirtline {

class LoadingProgress : public engine::Component {
public:
    engine::UIProgressBar* bar = nullptr;
    float expectedSeconds = 1.1f;  // the wait the bar fills over (real seconds)

    // The bar's value after `elapsed` of `expected` seconds: 0 at the start, rising fast then
    // slowing, 1 at and after the end.
    static float ValueAt(float elapsed, float expected);

private:
    void Update() override;
    float elapsed_ = 0.0f;
};

}  // namespace dirtline
