/*
 * A click enables the label and plays its tween forward; the sequence it starts later plays the
 * tween back and disables the label.
 */
#include "game/menus/TopMessageController.h"

#include "engine/ui/UITweener.h"
#include "engine/ui/UIWidget.h"
#include "game/menus/MenuLooks.h"

namespace dirtline {

void TopMessageController::Awake() {
    if (engine::Transform* t = transform().Find("Enable GC Label")) {
        tween = t->gameObject().GetComponent<engine::UITweener>();
        label = t->gameObject().GetComponent<engine::UIWidget>();
    }
    if (label) label->SetEnabled(false);
}

void TopMessageController::ScoreClicked() {
    if (textIsVisible) return;
    if (label) label->SetEnabled(true);
    PlayTween(tween, true);
    textIsVisible = true;
    StartSequence("TweenOut", TweenOut());
}

engine::Sequence TopMessageController::TweenOut() {
    co_await engine::Seconds(kShowSeconds);
    PlayTween(tween, false);
    // The label stays enabled while it slides out, and textIsVisible holds off clicks until then,
    // so two sequences never overlap.
    co_await engine::Seconds(kHideSeconds);
    textIsVisible = false;
    if (label) label->SetEnabled(false);
}

}  // namespace dirtline
