/*
 * Starts a tween from the widget's present colour. Without a widget the colour reads as opaque
 * white and writes are dropped, so nothing visible changes.
 */
#include "engine/ui/TweenColor.h"

#include "engine/ui/UIWidget.h"

namespace engine {

glm::vec4 TweenColor::value() const {
    auto* w = GetComponent<UIWidget>();
    return w ? w->color : glm::vec4(1.0f);
}

void TweenColor::SetValue(const glm::vec4& c) {
    if (auto* w = GetComponent<UIWidget>()) w->color = c;
}

TweenColor* TweenColor::Begin(GameObject& object, float duration, const glm::vec4& color) {
    auto* t = BeginTween<TweenColor>(object, duration);
    t->from = t->value();
    t->to = color;
    t->FinishAtOnceIfInstant();
    return t;
}

}  // namespace engine
