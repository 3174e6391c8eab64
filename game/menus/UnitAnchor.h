#pragma once
// Holds an anchored element at a distance from its side of the screen measured in interface
// units, so a place laid out on a 16:9 screen keeps its distance from the edge on 4:3, 21:9
// and every shape between, and again after the window is resized. On a screen wider than 2:1
// (a phone, whose camera cut-out and rounded corners eat into the short sides) anything held
// to the left or right side is also pushed inward by the safe-area inset.
// Needs a UIAnchor on the same object; it sets that anchor's offsets.
#include <glm/vec2.hpp>

#include "engine/core/Engine.h"

namespace dirtline {

class UnitAnchor : public engine::Component {
public:
    static constexpr float kSafeInset = 60.0f;   // interface units off the short sides of a phone
    static constexpr float kPhoneShape = 2.0f;   // wider than this (width / height) is a phone

    glm::vec2 offset{0.0f};  // interface units from the anchor's side, y up
    // When above 0, a left or right side is that of a frame this many units wide in the middle
    // of a wider screen, so a layout drawn for that width keeps its parts together on 21:9.
    float frameWidth = 0.0f;

    // The safe-area inset for a screen of this size in pixels, in interface units: kSafeInset
    // when the screen is wider than kPhoneShape, else 0.
    static float SafeInset(int width, int height);
    // How far in from the screen's left or right edge that side is held, in interface units,
    // on a screen `screenUnits` wide: the safe-area inset, or more to reach the frame's edge.
    static float SideInset(float screenUnits, float frameWidth, int width, int height);

    // Sets the anchor's offsets for the screen as it is now and places the object.
    void Apply();

private:
    void Start() override { Apply(); }
    void Update() override { Apply(); }
};

}  // namespace dirtline
