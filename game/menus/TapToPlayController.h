#pragma once
// The "tap again to play" hint of the level select: it fades in only after seven seconds
// without a change of selection, and every change hides it and starts the wait again.
#include "engine/core/Engine.h"

namespace engine {
class TweenAlpha;
}

namespace dirtline {

class TapToPlayController : public engine::Component {
public:
    static constexpr float kWaitSeconds = 7.0f;
    static constexpr float kFadeSeconds = 2.5f;
    static constexpr float kShownAlpha = 0.9f;
    engine::TweenAlpha* alphaTween = nullptr;
    bool tweenStarted = false;

    void setAlphaToZeroAndRestartCoroutine();
    engine::Sequence WaitToTweenAlpha();

private:
    void Start() override;
    void SetPanelAlpha(float a);
};

}  // namespace dirtline
