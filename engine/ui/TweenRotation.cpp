/*
 * Blends the three angles separately, so 350 to 10 passes through 180 instead of taking the short
 * way.
 */
#include "engine/ui/TweenRotation.h"

namespace engine {

void TweenRotation::OnUpdate(float v, bool) { transform().SetLocalEulerAngles(from + (to - from) * v); }

TweenRotation* TweenRotation::Begin(GameObject& object, float duration, const glm::vec3& eulerDegrees) {
    auto* t = BeginTween<TweenRotation>(object, duration);
    t->from = t->value();
    t->to = eulerDegrees;
    t->FinishAtOnceIfInstant();
    return t;
}

}  // namespace engine
