#include "game/menus/PanelBesideCorner.h"

#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/ui/UIRoot.h"
#include "game/menus/UnitAnchor.h"

namespace dirtline {

PanelBesideCorner::Fit PanelBesideCorner::FitFor(glm::vec2 screenUnits, float leftInset) const {
    const float half = screenUnits.y * 0.5f;
    // At full size the panel's left side lies this far from the screen's left edge, and its top
    // this far from the top edge; clear of the corner by either is clear of it.
    const float fromLeft = (screenUnits.x - panelSize.x) * 0.5f;
    const float fromTop = half - (shownY + panelSize.y * 0.5f);
    if (fromLeft >= corner.x + leftInset || fromTop >= corner.y || panelSize.y <= 0.0f) return {1.0f, shownY};
    const float top = half - corner.y;
    if (stayInPlace) return {std::clamp((top - shownY) / (panelSize.y * 0.5f), 0.1f, 1.0f), shownY};
    // Under the corner's foot and above the lowest foot: the room there sets the size.
    const float room = top - lowestFoot;
    const float scale = std::clamp(room / panelSize.y, 0.1f, 1.0f);
    return {scale, top - panelSize.y * 0.5f * scale};
}

void PanelBesideCorner::Apply() {
    auto* root = GetComponentInParent<engine::UIRoot>();
    if (!root || engine::Screen::width <= 0 || engine::Screen::height <= 0) return;
    const float ppu = std::max(root->pixelsPerUnit(), 1e-6f);
    const glm::vec2 units{static_cast<float>(engine::Screen::width) / ppu, static_cast<float>(engine::Screen::height) / ppu};
    const Fit fit = FitFor(units, UnitAnchor::SafeInset(engine::Screen::width, engine::Screen::height));
    transform().SetLocalScale(glm::vec3(fit.scale, fit.scale, 1.0f));
    if (!shownMarker) return;
    glm::vec3 marker = shownMarker->localPosition();
    if (marker.y == fit.y) return;
    // A panel resting where it is shown follows its place; one sliding finds it when it lands.
    glm::vec3 at = transform().localPosition();
    if (at == marker) transform().SetLocalPosition(glm::vec3(at.x, fit.y, at.z));
    marker.y = fit.y;
    shownMarker->SetLocalPosition(marker);
}

}  // namespace dirtline
