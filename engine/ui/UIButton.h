#pragma once
// A clickable control: it colours the widget of its tween target (its own object unless set)
// by state: defaultColor, hover, pressed, and disabledColor while it is not enabled. Clicks
// reach every component of the object by message; onClick callbacks run too. A disabled
// button switches its touch area off, so it cannot be clicked.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class GameObject;

class UIButton : public Component {
public:
    enum class State { Normal, Hover, Pressed, Disabled };

    GameObject* tweenTarget = nullptr;
    glm::vec4 defaultColor{1.0f};
    glm::vec4 hover{1.0f};
    glm::vec4 pressed{0.72f, 0.72f, 0.72f, 1.0f};
    glm::vec4 disabledColor{0.5f, 0.5f, 0.5f, 1.0f};
    float duration = 0.2f;  // seconds of real time for a colour change
    std::vector<std::function<void()>> onClick;

    UIButton();
    // Enabled and clickable: the component is enabled and its touch area (if any) is on.
    bool isEnabled() const;
    void SetIsEnabled(bool on);
    State state() const { return state_; }
    void SetState(State s, bool immediate);
    // Applies the colour of the current state again (after the colours were changed).
    void UpdateColor(bool immediate) { SetState(state_, immediate); }

    void Start() override;

private:
    void OnPress(bool isDown);
    void OnHover(bool isOver);
    void OnClick();
    GameObject& target() const;
    State state_ = State::Normal;
    bool hovered_ = false;
    bool isPressed_ = false;
};

}  // namespace engine
