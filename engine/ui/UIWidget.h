#pragma once
// The base of everything drawn in the interface: a rectangle of width x height virtual units
// placed by its object's transform around a pivot, with a colour (whose alpha is the widget's
// alpha) and a depth that orders it among the widgets of its panel.
#include <array>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UIGeometry.h"

namespace engine {

class UIPanel;
class UIRoot;

class UIWidget : public Component {
public:
    enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

    Pivot pivot = Pivot::Center;
    float width = 100.0f;
    float height = 100.0f;
    glm::vec4 color{1.0f};
    int depth = 0;
    // The part of the rectangle drawn, as fractions from the bottom left: x0, y0, x1, y1.
    // Progress bars cut their foreground with it.
    glm::vec4 drawRegion{0.0f, 0.0f, 1.0f, 1.0f};

    float alpha() const { return color.w; }
    void SetAlpha(float a) { color.w = a; }
    // The pivot as fractions of the size, x from the left and y from the bottom.
    glm::vec2 pivotOffset() const;
    // The rectangle in local units: x0, y0, x1, y1 (y up).
    glm::vec4 localRect() const;
    // localRect cut by drawRegion.
    glm::vec4 drawingRect() const;
    // The widget's alpha times the alpha of every panel above it.
    float finalAlpha() const;
    bool isVisible() const { return isActiveAndEnabled() && finalAlpha() > 0.001f; }
    UIPanel* panel() const;
    UIRoot* root() const;
    // The four corners on the screen in pixels (bottom left, bottom right, top right, top left).
    std::array<glm::vec2, 4> ScreenCorners() const;
    void SetDimensions(float w, float h) {
        width = w;
        height = h;
    }

    // The widget's triangles in local units; the root places and tints them.
    virtual void Fill(UIGeometry& out) { (void)out; }
};

}  // namespace engine
