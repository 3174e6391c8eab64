/*
 * Keeps a value from 0 to 1 and shows it by cutting the foreground widget's draw region, moving
 * the thumb to the end of the fill and telling the listeners.
 */
#include "engine/ui/UIProgressBar.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/ui/UIWidget.h"

namespace engine {

void UIProgressBar::SetValue(float v) {
    v = Mathf::Clamp01(v);
    // Five steps give 0, 0.25, 0.5, 0.75 and 1: 0.3 becomes round(1.2) / 4 = 0.25.
    if (numberOfSteps > 1) v = std::round(v * float(numberOfSteps - 1)) / float(numberOfSteps - 1);
    // Compared after snapping, so a small drag within one step calls no listener.
    bool changed = v != value_;
    value_ = v;
    ForceUpdate();
    if (changed) {
        // A copy, so a listener may change onChange while the loop runs.
        auto callbacks = onChange;
        for (auto& cb : callbacks)
            if (cb) cb(value_);
    }
}

void UIProgressBar::ForceUpdate() {
    if (!foregroundWidget) return;
    float v = value_;
    switch (fillDirection) {
        case FillDirection::LeftToRight: foregroundWidget->drawRegion = {0.0f, 0.0f, v, 1.0f}; break;
        case FillDirection::RightToLeft: foregroundWidget->drawRegion = {1.0f - v, 0.0f, 1.0f, 1.0f}; break;
        case FillDirection::BottomToTop: foregroundWidget->drawRegion = {0.0f, 0.0f, 1.0f, v}; break;
        case FillDirection::TopToBottom: foregroundWidget->drawRegion = {0.0f, 1.0f - v, 1.0f, 1.0f}; break;
    }
    if (thumb) {
        glm::vec4 r = foregroundWidget->drawingRect();
        glm::vec3 local;
        switch (fillDirection) {
            case FillDirection::LeftToRight: local = {r.z, (r.y + r.w) * 0.5f, 0}; break;
            case FillDirection::RightToLeft: local = {r.x, (r.y + r.w) * 0.5f, 0}; break;
            case FillDirection::BottomToTop: local = {(r.x + r.z) * 0.5f, r.w, 0}; break;
            case FillDirection::TopToBottom: local = {(r.x + r.z) * 0.5f, r.y, 0}; break;
        }
        // The rectangle is read after the cut, in the foreground's local space.
        thumb->transform().SetPosition(foregroundWidget->transform().TransformPoint(local));
    }
}

}  // namespace engine
