#pragma once
// The look of one on-screen riding control drawn from the atlas: a button shows its pressed
// sprite over its normal one while it is held (at the normal sprite's alpha, so a hidden
// control stays hidden), and the stick's knob follows the stick's deflection. A riding control
// shows only while the player uses touches; keys and gamepads have no use for it. The control's
// touch region follows its sprite, so a touch lands where the control is drawn at any screen
// shape and after a resize.
#include <glm/vec2.hpp>

#include "engine/core/Engine.h"

namespace engine {
class UIAnchor;
class UIPanel;
class UISprite;
class VirtualButton;
class VirtualControl;
class VirtualJoystick;
}  // namespace engine

namespace dirtline {

class ControlSpriteLook : public engine::Component {
public:
    engine::VirtualButton* button = nullptr;
    engine::UISprite* normalSprite = nullptr;
    engine::UISprite* pressedSprite = nullptr;
    engine::VirtualJoystick* stick = nullptr;
    engine::UIAnchor* knob = nullptr;
    engine::Transform* ring = nullptr;  // the stick's outer sprite: the knob takes its scale
    engine::UIAnchor* ringAnchor = nullptr;  // the ring's place: the knob moves from it
    engine::VirtualControl* control = nullptr;
    engine::Transform* placed = nullptr;  // the sprite whose centre the touch region follows
    glm::vec2 touchSize{0.0f};            // the touch region, interface units
    float knobTravel = 0.0f;  // virtual units from the centre at full deflection
    engine::UIPanel* touchOnlyPanel = nullptr;  // the control's own panel: clear unless touches are in use

private:
    void LateUpdate() override;
};

}  // namespace dirtline
