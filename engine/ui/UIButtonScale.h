#pragma once
// Press and hover scaling: the tween target (its own transform unless set) grows to normal x
// hover while the mouse is over it and to normal x pressed while it is held, over duration
// seconds of real time. normal is taken from the target when the component starts and can be
// set at any time after.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class UIButtonScale : public Component {
public:
    Transform* tweenTarget = nullptr;
    glm::vec3 hover{1.1f, 1.1f, 1.1f};
    glm::vec3 pressed{1.05f, 1.05f, 1.05f};
    glm::vec3 normal{1.0f};
    float duration = 0.2f;

    UIButtonScale();
    void Start() override;
    void OnDisable() override;

private:
    void OnPress(bool isDown);
    void OnHover(bool isOver);
    void Apply();
    Transform& target() const;
    bool pressed_ = false, hovered_ = false, started_ = false;
};

}  // namespace engine
