#include "engine/ui/UIAnchor.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIRoot.h"

namespace engine {

namespace {
bool Same(glm::vec2 a, glm::vec2 b) { return a.x == b.x && a.y == b.y; }
}  // namespace

void UIAnchor::Apply() {
    UIRoot* root = GetComponentInParent<UIRoot>();
    placed_ = false;
    if (!root) return;
    glm::vec2 size = root->virtualSize();
    float ppu = root->pixelsPerUnit();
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
    glm::vec2 p = s * size * 0.5f + relativeOffset * size + pixelOffset / ppu;
    float z = root->transform().InverseTransformPoint(transform().position()).z;
    transform().SetPosition(root->transform().TransformPoint(glm::vec3(p, z)));
    last_ = {root, transform().version(), size, ppu, side, relativeOffset, pixelOffset};
    placed_ = true;
}

bool UIAnchor::StillPlaced() const {
    // A new parent, or a move of this object or anything above it (the root included), shows
    // as a new version; the screen and the offsets are compared as they stand.
    if (!placed_ || transform().version() != last_.version || side != last_.side) return false;
    if (GetComponentInParent<UIRoot>() != last_.root) return false;
    if (!Same(relativeOffset, last_.relativeOffset) || !Same(pixelOffset, last_.pixelOffset)) return false;
    return last_.pixelsPerUnit == last_.root->pixelsPerUnit() && Same(last_.size, last_.root->virtualSize());
}

void UIAnchor::Update() {
    if (!StillPlaced()) Apply();
    if (runOnlyOnce) SetEnabled(false);
}

}  // namespace engine
