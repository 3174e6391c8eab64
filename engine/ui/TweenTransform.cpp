/*
 * Blends the object's pose between an origin and a destination, reading both transforms anew on
 * each update so that moving ones are followed. Without an origin, the captured start stands in
 * for it.
 */
#include "engine/ui/TweenTransform.h"

namespace engine {

void TweenTransform::CaptureStart() {
    captured_ = true;
    startPosition_ = transform().position();
    startRotation_ = transform().rotation();
    startScale_ = transform().localScale();
}

void TweenTransform::OnUpdate(float v, bool) {
    if (!to) return;
    // Captured once only; taking it on later updates would start from a pose already moved by the
    // tween.
    if (!from && !captured_) CaptureStart();
    glm::vec3 p0 = from ? from->position() : startPosition_;
    glm::quat r0 = from ? from->rotation() : startRotation_;
    glm::vec3 s0 = from ? from->localScale() : startScale_;
    transform().SetPositionAndRotation(p0 + (to->position() - p0) * v, glm::slerp(r0, to->rotation(), v));
    transform().SetLocalScale(s0 + (to->localScale() - s0) * v);
}

TweenTransform* TweenTransform::Begin(GameObject& object, float duration, Transform* destination) {
    return Begin(object, duration, nullptr, destination);
}

TweenTransform* TweenTransform::Begin(GameObject& object, float duration, Transform* origin, Transform* destination) {
    auto* t = BeginTween<TweenTransform>(object, duration);
    t->from = origin;
    t->to = destination;
    // Captures even if an earlier run did, so the start is the pose at this call.
    t->CaptureStart();
    t->FinishAtOnceIfInstant();
    return t;
}

}  // namespace engine
