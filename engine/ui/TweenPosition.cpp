/*
 * Reads, blends and writes the position in one space, world or local, chosen by worldSpace.
 */
#include "engine/ui/TweenPosition.h"

namespace engine {

glm::vec3 TweenPosition::value() const { return worldSpace ? transform().position() : transform().localPosition(); }

void TweenPosition::SetValue(const glm::vec3& p) {
    if (worldSpace) transform().SetPosition(p);
    else transform().SetLocalPosition(p);
}

void TweenPosition::OnUpdate(float v, bool) { SetValue(from + (to - from) * v); }

TweenPosition* TweenPosition::Begin(GameObject& object, float duration, const glm::vec3& position, bool world) {
    auto* t = BeginTween<TweenPosition>(object, duration);
    // Must come before value(), which reads this flag; otherwise from could be taken in the wrong
    // space.
    t->worldSpace = world;
    t->from = t->value();
    t->to = position;
    t->FinishAtOnceIfInstant();
    return t;
}

}  // namespace engine
