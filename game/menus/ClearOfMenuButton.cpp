#include "game/menus/ClearOfMenuButton.h"

#include <algorithm>

#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"

namespace dirtline {

namespace {

// A rectangle in the root's units: x0, y0, x1, y1.
struct Box {
    glm::vec2 lo{1e9f}, hi{-1e9f};
    void Add(glm::vec2 p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
};

glm::vec2 InRoot(const engine::UIRoot& root, const engine::Transform& t, glm::vec2 local) {
    return glm::vec2(root.transform().InverseTransformPoint(t.TransformPoint(glm::vec3(local, 0.0f))));
}

}  // namespace

float ClearOfMenuButton::ShiftNeeded() const {
    auto* root = GetComponentInParent<engine::UIRoot>();
    const engine::Transform* parent = transform().parent();
    if (!root || !parent || !button || !text || !button->isActiveAndEnabled()) return 0.0f;
    Box face;
    const glm::vec4 r = button->localRect();
    for (glm::vec2 c : {glm::vec2(r.x, r.y), glm::vec2(r.z, r.w)}) face.Add(InRoot(*root, button->transform(), c));
    // The printed text at its shown place, this object standing at its own x.
    const glm::vec2 half = text->printedSize() * 0.5f;
    const glm::vec3 here = transform().localPosition();
    const glm::vec2 origin{baseX, here.y};
    Box line;
    for (glm::vec2 c : {textShownAt - half, textShownAt + half}) line.Add(InRoot(*root, *parent, origin + c));
    const bool level = line.lo.y < face.hi.y + gap && line.hi.y > face.lo.y - gap;
    const float short_ = face.hi.x + gap - line.lo.x;
    if (!level || short_ <= 0.0f || line.hi.x < face.lo.x - gap) return 0.0f;
    // Root units to the parent's (the panel may be drawn smaller than its own units).
    const float scale = InRoot(*root, *parent, {1.0f, 0.0f}).x - InRoot(*root, *parent, {0.0f, 0.0f}).x;
    return scale > 1e-6f ? short_ / scale : 0.0f;
}

void ClearOfMenuButton::Apply() {
    glm::vec3 p = transform().localPosition();
    p.x = baseX + ShiftNeeded();
    if (p != transform().localPosition()) transform().SetLocalPosition(p);
}

}  // namespace dirtline
