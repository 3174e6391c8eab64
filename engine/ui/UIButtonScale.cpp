/*
 * Scales a target on press and hover, relative to its resting scale. The handlers set their flag
 * and Apply picks one goal from both, with press winning over hover.
 */
#include "engine/ui/UIButtonScale.h"

#include "engine/core/GameObject.h"
#include "engine/ui/TweenScale.h"

namespace engine {

UIButtonScale::UIButtonScale() {
    Answers("OnPress", &UIButtonScale::OnPress);
    Answers("OnHover", &UIButtonScale::OnHover);
}

Transform& UIButtonScale::target() const { return tweenTarget ? *tweenTarget : transform(); }

void UIButtonScale::Start() {
    normal = target().localScale();
    started_ = true;
}

void UIButtonScale::OnDisable() {
    pressed_ = hovered_ = false;
    // Before Start, normal has not been read from the target, so writing it would spoil the
    // target's own scale.
    if (started_) {
        if (auto* t = target().gameObject().GetComponent<TweenScale>()) t->SetEnabled(false);
        target().SetLocalScale(normal);
    }
}

void UIButtonScale::Apply() {
    if (!enabled()) return;
    glm::vec3 s = pressed_ ? normal * pressed : hovered_ ? normal * hover : normal;
    TweenScale::Begin(target().gameObject(), duration, s);
}

void UIButtonScale::OnPress(bool isDown) {
    pressed_ = isDown;
    Apply();
}

void UIButtonScale::OnHover(bool isOver) {
    hovered_ = isOver;
    Apply();
}

}  // namespace engine
