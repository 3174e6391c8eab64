#include "engine/ui/UIAnchor.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIRoot.h"

namespace engine {

void UIAnchor::Apply() {
    UIRoot* root = GetComponentInParent<UIRoot>();
    if (!root) return;
    glm::vec2 size = root->virtualSize();
    glm::vec2 s(0.0f);
    switch (side) {
        case Side::BottomLeft: s = {-1, -1}; break;
        case Side::Left: s = {-1, 0}; break;
        case Side::TopLeft: s = {-1, 1}; break;
        case Side::Top: s = {0, 1}; break;
        case Side::TopRight: s = {1, 1}; break;
        case Side::Right: s = {1, 0}; break;
        case Side::BottomRight: s = {1, -1}; break;
        case Side::Bottom: s = {0, -1}; break;
        case Side::Center: s = {0, 0}; break;
    }
    glm::vec2 p = s * size * 0.5f + relativeOffset * size + pixelOffset / root->pixelsPerUnit();
    float z = root->transform().InverseTransformPoint(transform().position()).z;
    transform().SetPosition(root->transform().TransformPoint(glm::vec3(p, z)));
}

void UIAnchor::Update() {
    Apply();
    if (runOnlyOnce) SetEnabled(false);
}

}  // namespace engine
