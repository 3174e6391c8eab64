/*
 * Works out a widget's rectangle from its pivot and size, the part of it that is drawn, its alpha,
 * and its corners on the screen. localRect is the base: drawingRect cuts it, and ScreenCorners
 * carries it through the transform and the root.
 */
#include "engine/ui/UIWidget.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"

namespace engine {

glm::vec2 UIWidget::pivotOffset() const {
    switch (pivot) {
        case Pivot::TopLeft: return {0.0f, 1.0f};
        case Pivot::Top: return {0.5f, 1.0f};
        case Pivot::TopRight: return {1.0f, 1.0f};
        case Pivot::Left: return {0.0f, 0.5f};
        case Pivot::Center: return {0.5f, 0.5f};
        case Pivot::Right: return {1.0f, 0.5f};
        case Pivot::BottomLeft: return {0.0f, 0.0f};
        case Pivot::Bottom: return {0.5f, 0.0f};
        case Pivot::BottomRight: return {1.0f, 0.0f};
    }
    return {0.5f, 0.5f};
}

glm::vec4 UIWidget::localRect() const {
    glm::vec2 p = pivotOffset();
    // The pivot lies at the local origin: a 200 x 100 widget with TopLeft spans x 0 to 200 and y
    // -100 to 0.
    float x0 = -p.x * width, y0 = -p.y * height;
    return {x0, y0, x0 + width, y0 + height};
}

glm::vec4 UIWidget::drawingRect() const {
    glm::vec4 r = localRect();
    float w = r.z - r.x, h = r.w - r.y;
    return {r.x + w * drawRegion.x, r.y + h * drawRegion.y, r.x + w * drawRegion.z, r.y + h * drawRegion.w};
}

UIPanel* UIWidget::panel() const { return UIPanel::Find(transform()); }

UIRoot* UIWidget::root() const { return GetComponentInParent<UIRoot>(); }

float UIWidget::finalAlpha() const {
    UIPanel* p = panel();
    // Without a panel the widget's own alpha stands alone.
    return color.w * (p ? p->finalAlpha() : 1.0f);
}

std::array<glm::vec2, 4> UIWidget::ScreenCorners() const {
    glm::vec4 r = localRect();
    std::array<glm::vec2, 4> out{};
    UIRoot* ui = root();
    glm::vec3 local[4] = {{r.x, r.y, 0}, {r.z, r.y, 0}, {r.z, r.w, 0}, {r.x, r.w, 0}};
    // Without a root the corners stay in local units, not pixels.
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = ui ? ui->WorldToScreen(transform().TransformPoint(local[i])) : glm::vec2(local[i]);
    return out;
}

}  // namespace engine
