#pragma once
// Keeps a panel shown in the middle of the screen clear of an element held in the top-left
// corner (the level score under the recording button). Where the screen is wide enough the
// panel keeps its size and place; on a narrower one (4:3, 5:4) it would reach over that
// element's corner, so it shrinks just enough to fit between the element's foot and the
// lowest its own foot may come, and moves down into that room; or, when it must stay where it
// is shown, shrinks until its top is under the element's foot. Follows the window as it is
// resized. Sits on the panel; moves the marker the panel slides to (which may be the panel's
// own place).
#include <glm/vec2.hpp>

#include "engine/core/Engine.h"

namespace dirtline {

class PanelBesideCorner : public engine::Component {
public:
    glm::vec2 panelSize{720.0f, 400.0f};  // interface units at full size
    float shownY = 70.0f;                 // the panel's middle above the screen's, at full size
    // The corner element's far side from the screen's left edge and its foot from the top edge,
    // each with the gap to keep, in interface units (a phone's safe inset is added to the side).
    glm::vec2 corner{260.0f, 161.0f};
    float lowestFoot = -130.0f;  // the panel's foot never comes below this (from the middle)
    bool stayInPlace = false;    // only shrinks, keeping its middle at shownY
    engine::Transform* shownMarker = nullptr;

    struct Fit {
        float scale = 1.0f;
        float y = 0.0f;  // the panel's middle above the screen's
    };
    // The fit on a screen of these interface units, with this much taken off its left side.
    Fit FitFor(glm::vec2 screenUnits, float leftInset) const;

private:
    void Start() override { Apply(); }
    void LateUpdate() override { Apply(); }
    void Apply();
};

}  // namespace dirtline
