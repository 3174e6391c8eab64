/*
 * Delays the tween on its own object, which has to begin disabled or it would play before the wait
 * ends.
 */
#include "game/menus/diffPanelTweenIn.h"

#include "engine/ui/UITweener.h"

namespace dirtline {

void diffPanelTweenIn::Start() { StartSequence("TweenIn", TweenIn()); }

engine::Sequence diffPanelTweenIn::TweenIn() {
    co_await engine::EndOfFrame();
    co_await engine::NextFrame();
    if (auto* tween = GetComponent<engine::UITweener>()) tween->SetEnabled(true);
}

}  // namespace dirtline
