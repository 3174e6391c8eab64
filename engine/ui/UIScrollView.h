#pragma once
// Scrolls the content of a clipped panel (on the same object) by dragging: the panel moves
// and its clip offset moves back, so the window stays and the content slides. On release the
// content coasts on its momentum and then springs back inside the window if it left it.
// Drags reach it through UIDragScrollView on the touchable items.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class UIPanel;

class UIScrollView : public Component {
public:
    enum class Movement { Horizontal, Vertical, Unrestricted };
    enum class DragEffect { None, Momentum, MomentumAndSpring };

    Movement movement = Movement::Horizontal;
    DragEffect dragEffect = DragEffect::MomentumAndSpring;
    bool restrictWithinPanel = true;
    float momentumDamping = 9.0f;  // per second
    float springStrength = 13.0f;

    // The content's bounds in the panel's local units: x0, y0, x1, y1.
    glm::vec4 bounds() const;
    void Press(bool isDown);
    // A drag by a screen delta in pixels.
    void Drag(glm::vec2 screenDelta);
    void MoveRelative(const glm::vec3& delta);
    // Brings the content back inside the clipped window; true when it had to move.
    bool RestrictWithinBounds(bool instant);
    bool isDragging() const { return pressed_; }
    glm::vec3 momentum() const { return momentum_; }

    void Update() override;

private:
    glm::vec3 Constrain(glm::vec3 d) const;
    UIPanel* panel() const;
    bool pressed_ = false;
    glm::vec3 momentum_{0.0f};
};

}  // namespace engine
