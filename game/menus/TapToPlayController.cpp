/*
 * Runs the hint as one named sequence: wait, then fade the panel in. A restart hides the panel and
 * begins that sequence again.
 */
#include "game/menus/TapToPlayController.h"

#include "engine/ui/TweenAlpha.h"
#include "engine/ui/UIPanel.h"

namespace dirtline {

void TapToPlayController::SetPanelAlpha(float a) {
    if (auto* panel = GetComponent<engine::UIPanel>()) panel->alpha = a;
}

void TapToPlayController::Start() {
    SetPanelAlpha(0.0f);
    StartSequence("WaitToTweenAlpha", WaitToTweenAlpha());
}

engine::Sequence TapToPlayController::WaitToTweenAlpha() {
    tweenStarted = false;
    co_await engine::Seconds(kWaitSeconds);
    alphaTween = engine::TweenAlpha::Begin(gameObject(), kFadeSeconds, kShownAlpha);
    alphaTween->from = 0.0f;
    alphaTween->ignoreTimeScale = false;
    tweenStarted = true;
}

void TapToPlayController::setAlphaToZeroAndRestartCoroutine() {
    // A fade still running would raise the alpha again after it is set to 0.
    if (tweenStarted && alphaTween) alphaTween->SetEnabled(false);
    SetPanelAlpha(0.0f);
    // Ends the earlier wait, so the full delay counts from this call.
    StopSequence("WaitToTweenAlpha");
    StartSequence("WaitToTweenAlpha", WaitToTweenAlpha());
}

}  // namespace dirtline
