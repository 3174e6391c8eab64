#include "engine/ui/UIAnchor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"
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
    last_ = {root,
             runtime().structureVersion(),
             transform().version(),
             Screen::width,
             Screen::height,
             root->manualWidth,
             root->manualHeight,
             root->fitWidth,
             root->fitHeight,
             side,
             relativeOffset,
             pixelOffset};
    placed_ = true;
}

bool UIAnchor::StillPlaced() const {
    // A new parent, or a move of this object or anything above it (the root included), shows
    // as a new version; the screen, the root's settings and the offsets are compared as they
    // stand. The root is looked for again only when objects or components came or went.
    if (!placed_ || transform().version() != last_.version || side != last_.side) return false;
    if (runtime().structureVersion() != last_.structure) {
        if (GetComponentInParent<UIRoot>() != last_.root) return false;
        last_.structure = runtime().structureVersion();
    }
    if (!Same(relativeOffset, last_.relativeOffset) || !Same(pixelOffset, last_.pixelOffset)) return false;
    const UIRoot& r = *last_.root;
    return Screen::width == last_.screenWidth && Screen::height == last_.screenHeight &&
           r.manualWidth == last_.manualWidth && r.manualHeight == last_.manualHeight && r.fitWidth == last_.fitWidth &&
           r.fitHeight == last_.fitHeight;
}

void UIAnchor::Refresh() {
    if (!StillPlaced()) Apply();
}

void UIAnchor::Update() {
    Refresh();
    if (runOnlyOnce) SetEnabled(false);
}

}  // namespace engine
