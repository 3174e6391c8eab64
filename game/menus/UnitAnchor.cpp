/*
 * Turns an offset in interface units into the pixel offset of the UIAnchor beside it, adding an
 * inward inset for left and right sides. It runs every frame but touches the anchor only when the
 * result differs.
 */
#include "game/menus/UnitAnchor.h"

#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UIRoot.h"

namespace dirtline {

float UnitAnchor::SafeInset(int width, int height) {
    if (width <= 0 || height <= 0) return 0.0f;
    return static_cast<float>(width) > kPhoneShape * static_cast<float>(height) ? kSafeInset : 0.0f;
}

float UnitAnchor::SideInset(float screenUnits, float frameWidth, int width, int height) {
    // A 1680-unit screen with a 1280-unit frame gives 200; a screen narrower than the frame gives
    // a negative value, which the max below discards.
    const float toFrame = frameWidth > 0.0f ? (screenUnits - frameWidth) * 0.5f : 0.0f;
    return std::max(toFrame, SafeInset(width, height));
}

void UnitAnchor::Apply() {
    auto* anchor = GetComponent<engine::UIAnchor>();
    auto* root = GetComponentInParent<engine::UIRoot>();
    if (!anchor || !root) return;
    using Side = engine::UIAnchor::Side;
    float inward = 0.0f;  // +1 held to the left side, -1 to the right
    switch (anchor->side) {
        case Side::BottomLeft:
        case Side::Left:
        case Side::TopLeft: inward = 1.0f; break;
        case Side::BottomRight:
        case Side::Right:
        case Side::TopRight: inward = -1.0f; break;
        // Sides with no left or right part keep inward at 0 and get no inset.
        default: break;
    }
    const float ppu = std::max(root->pixelsPerUnit(), 1e-6f);
    const float screenUnits = static_cast<float>(engine::Screen::width) / ppu;
    const float inset = inward * SideInset(screenUnits, frameWidth, engine::Screen::width, engine::Screen::height);
    // On a right side with offset x 20, inset -60 and 2 pixels per unit, x becomes -80.
    const glm::vec2 pixels = (offset + glm::vec2(inset, 0.0f)) * ppu;
    if (anchor->pixelOffset == pixels && anchor->relativeOffset == glm::vec2(0.0f)) return;
    anchor->relativeOffset = glm::vec2(0.0f);
    anchor->pixelOffset = pixels;
    anchor->Apply();
}

}  // namespace dirtline
