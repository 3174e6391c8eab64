/*
 * Each frame the look and touch region of one control are derived afresh from its input state, its
 * sprites and the interface's scale. Each block runs only when the pointers it needs are set, so
 * the same component serves a button or a stick.
 */
#include "game/hud/ControlSpriteLook.h"

#include "engine/input/VirtualButton.h"
#include "engine/input/VirtualControl.h"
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
        // A button disabled while held shows no pressed sprite, since it must be enabled as well
        // as pressed.
        pressedSprite->SetAlpha(button->pressed && button->isActiveAndEnabled() ? normalSprite->alpha() : 0.0f);
        pressedSprite->transform().SetLocalScale(normalSprite->transform().localScale());
    }
    auto* root = GetComponentInParent<engine::UIRoot>();
    const float pixelsPerUnit = root ? root->pixelsPerUnit() : 1.0f;
    if (stick && knob) {
        const glm::vec3 scale = ring ? ring->localScale() : glm::vec3(1.0f);
        knob->transform().SetLocalScale(scale);
        if (ringAnchor) {
            knob->side = ringAnchor->side;
            knob->relativeOffset = ringAnchor->relativeOffset;
        }
        const glm::vec2 from = ringAnchor ? ringAnchor->pixelOffset : glm::vec2(0.0f);
        // At full deflection to the right, a travel of 50, a ring scale of 0.6 and 2 pixels per
        // unit put the knob 60 pixels from the ring.
        knob->pixelOffset = from + stick->position * knobTravel * scale.x * pixelsPerUnit;
        knob->Refresh();  // placed again only when the stick, the ring or the screen moved
    }
    if (control && placed && root && touchSize.x > 0.0f && touchSize.y > 0.0f) {
        const glm::vec2 centre = root->WorldToScreen(placed->position());
        const glm::vec2 size = touchSize * pixelsPerUnit;
        control->relativeToScreen = false;
        // The region starts half its size from the centre: centre (200, 150) and size 160 by 160
        // give a corner at (120, 70).
        control->region = {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
    }
}

}  // namespace dirtline
