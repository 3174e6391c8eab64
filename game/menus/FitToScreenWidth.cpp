/*
 * Every LateUpdate turns the screen's pixel width into interface units and scales x and y alike,
 * leaving z at 1.
 */
#include "game/menus/FitToScreenWidth.h"

#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/ui/UIRoot.h"

namespace dirtline {

float FitToScreenWidth::ScaleFor(float screenUnits, float designWidth) {
    if (designWidth <= 0.0f || screenUnits <= 0.0f) return 1.0f;
    // For a designWidth of 1280, 960 units give 0.75, while 1600 would give 1.25 and is capped at
    // 1.
    return std::min(1.0f, screenUnits / designWidth);
}

void FitToScreenWidth::LateUpdate() {
    auto* root = GetComponentInParent<engine::UIRoot>();
    const float pixelsPerUnit = root ? root->pixelsPerUnit() : 1.0f;
    const float units = static_cast<float>(engine::Screen::width) / std::max(pixelsPerUnit, 1e-6f);
    const float s = ScaleFor(units * share, designWidth);
    transform().SetLocalScale(glm::vec3(s, s, 1.0f));
}

}  // namespace dirtline
