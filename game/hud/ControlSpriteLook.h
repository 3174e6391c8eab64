#pragma once
// The look of one on-screen riding control drawn from the atlas: a button shows its pressed
// sprite over its normal one while it is held (at the normal sprite's alpha, so a hidden
// control stays hidden), and the stick's knob follows the stick's deflection.
#include "engine/core/Engine.h"

namespace engine {
class UIAnchor;
class UISprite;
class VirtualButton;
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
    float knobTravel = 0.0f;  // virtual units from the centre at full deflection

private:
    void LateUpdate() override;
};

}  // namespace dirtline
