/*
 * Colours a widget by the button's state and runs the click callbacks. Messages reach the private
 * handlers: OnPress and OnHover update the flags and go through SetState, which stores the state
 * and starts the colour tween. hovered_ is kept current even while the button is held or disabled,
 * so releasing or enabling it can choose between Hover and Normal.
 */
#include "engine/ui/UIButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/TweenColor.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIWidget.h"

namespace engine {

UIButton::UIButton() {
    Answers("OnPress", &UIButton::OnPress);
    Answers("OnHover", &UIButton::OnHover);
    Answers("OnClick", &UIButton::OnClick);
}

GameObject& UIButton::target() const { return tweenTarget ? *tweenTarget : gameObject(); }

bool UIButton::isEnabled() const {
    if (!enabled()) return false;
    auto* box = GetComponent<UIBoxCollider>();
    return !box || box->enabled();
}

void UIButton::SetIsEnabled(bool on) {
    if (auto* box = GetComponent<UIBoxCollider>()) box->SetEnabled(on);
    isPressed_ = false;
    SetState(on ? (hovered_ ? State::Hover : State::Normal) : State::Disabled, false);
}

void UIButton::SetState(State s, bool immediate) {
    state_ = s;
    const glm::vec4& c = s == State::Hover ? hover : s == State::Pressed ? pressed : s == State::Disabled ? disabledColor : defaultColor;
    // The state is stored before this, so state() is right even when there is no widget to colour.
    if (!target().GetComponent<UIWidget>()) return;
    TweenColor::Begin(target(), immediate ? 0.0f : duration, c);
}

void UIButton::Start() { SetState(isEnabled() ? State::Normal : State::Disabled, true); }

void UIButton::OnPress(bool isDown) {
    if (!isEnabled()) return;
    isPressed_ = isDown;
    SetState(isDown ? State::Pressed : (hovered_ ? State::Hover : State::Normal), false);
}

void UIButton::OnHover(bool isOver) {
    hovered_ = isOver;
    if (!isEnabled() || isPressed_) return;
    SetState(isOver ? State::Hover : State::Normal, false);
}

void UIButton::OnClick() {
    if (!isEnabled()) return;
    // A copy, because a callback may add to or clear onClick while the loop runs.
    auto callbacks = onClick;
    for (auto& cb : callbacks)
        if (cb) cb();
}

}  // namespace engine
