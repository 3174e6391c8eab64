/*
 * Starts a scale tween from the object's current local scale to the given one.
 */
#include "engine/ui/TweenScale.h"

namespace engine {

TweenScale* TweenScale::Begin(GameObject& object, float duration, const glm::vec3& scale) {
    auto* t = BeginTween<TweenScale>(object, duration);
    t->from = t->value();
    t->to = scale;
    t->FinishAtOnceIfInstant();
    return t;
}

}  // namespace engine
