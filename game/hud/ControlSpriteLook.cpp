#include "game/hud/ControlSpriteLook.h"

#include "engine/input/VirtualButton.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "game/hud/InputModeDisplay.h"

namespace dirtline {

void ControlSpriteLook::LateUpdate() {
    if (touchOnlyPanel) touchOnlyPanel->alpha = InputModeDisplay::lastInputWasTouch ? 1.0f : 0.0f;
    if (button && normalSprite && pressedSprite) {
        pressedSprite->SetAlpha(button->pressed && button->isActiveAndEnabled() ? normalSprite->alpha() : 0.0f);
        pressedSprite->transform().SetLocalScale(normalSprite->transform().localScale());
    }
    if (stick && knob) {
        auto* root = knob->GetComponentInParent<engine::UIRoot>();
        const float pixelsPerUnit = root ? root->pixelsPerUnit() : 1.0f;
        const glm::vec3 scale = ring ? ring->localScale() : glm::vec3(1.0f);
        knob->transform().SetLocalScale(scale);
        knob->pixelOffset = stick->position * knobTravel * scale.x * pixelsPerUnit;
        knob->Apply();
    }
}

}  // namespace dirtline
