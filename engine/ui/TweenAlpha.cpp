/*
 * Fades through whichever component the object has, a panel being preferred to a widget. With
 * neither, the alpha reads as 1 and writes are dropped.
 */
#include "engine/ui/TweenAlpha.h"

#include "engine/core/Mathf.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIWidget.h"

namespace engine {

float TweenAlpha::value() const {
    if (auto* p = GetComponent<UIPanel>()) return p->alpha;
    if (auto* w = GetComponent<UIWidget>()) return w->alpha();
    return 1.0f;
}

void TweenAlpha::SetValue(float alpha) {
    if (auto* p = GetComponent<UIPanel>()) p->alpha = alpha;
    else if (auto* w = GetComponent<UIWidget>()) w->SetAlpha(alpha);
}

void TweenAlpha::OnUpdate(float v, bool) { SetValue(Mathf::LerpUnclamped(from, to, v)); }

TweenAlpha* TweenAlpha::Begin(GameObject& object, float duration, float alpha) {
    auto* t = BeginTween<TweenAlpha>(object, duration);
    // The start is read from what is showing now, so a fade begun halfway through another carries
    // on without a jump.
    t->from = t->value();
    t->to = alpha;
    t->FinishAtOnceIfInstant();
    return t;
}

}  // namespace engine
