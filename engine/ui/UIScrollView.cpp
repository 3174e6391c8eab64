/*
 * Keeps a clipped panel's content under the finger, lets it coast after release and brings it back
 * when it leaves the window. Press(true) stops earlier motion, Drag moves the panel and builds up
 * momentum_ in units per second, and after Press(false) Update spends that momentum frame by
 * frame. RestrictWithinBounds ends the motion, at once or through a SpringPanel on the same
 * object.
 */
#include "engine/ui/UIScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/SpringPanel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"

namespace engine {

UIPanel* UIScrollView::panel() const { return GetComponent<UIPanel>(); }

glm::vec4 UIScrollView::bounds() const {
    glm::vec2 lo(1e9f), hi(-1e9f);
    bool any = false;
    for (UIWidget* w : GetComponentsInChildren<UIWidget>()) {
        if (!w->enabled()) continue;
        glm::vec4 r = w->localRect();
        // All four corners go through world space, so a turned or scaled widget still widens the
        // box correctly.
        for (glm::vec3 c : {glm::vec3(r.x, r.y, 0), glm::vec3(r.z, r.y, 0), glm::vec3(r.z, r.w, 0), glm::vec3(r.x, r.w, 0)}) {
            glm::vec3 p = transform().InverseTransformPoint(w->transform().TransformPoint(c));
            lo = glm::min(lo, glm::vec2(p));
            hi = glm::max(hi, glm::vec2(p));
            any = true;
        }
    }
    return any ? glm::vec4(lo, hi) : glm::vec4(0.0f);
}

// Drags, coasting and corrections all pass through here, so a locked axis and z never move.
glm::vec3 UIScrollView::Constrain(glm::vec3 d) const {
    if (movement == Movement::Horizontal) d.y = 0.0f;
    if (movement == Movement::Vertical) d.x = 0.0f;
    d.z = 0.0f;
    return d;
}

void UIScrollView::MoveRelative(const glm::vec3& delta) { SpringPanel::MovePanel(transform(), Constrain(delta)); }

void UIScrollView::Press(bool isDown) {
    pressed_ = isDown;
    if (isDown) {
        momentum_ = glm::vec3(0.0f);
        if (auto* spring = GetComponent<SpringPanel>()) spring->SetEnabled(false);
        return;
    }
    // A faster release is left to Update, which restricts the content once the coasting ends.
    if (dragEffect == DragEffect::None || glm::length(momentum_) < 1.0f) {
        momentum_ = glm::vec3(0.0f);
        if (restrictWithinPanel) RestrictWithinBounds(dragEffect == DragEffect::None);
    }
}

void UIScrollView::Drag(glm::vec2 screenDelta) {
    UIRoot* root = GetComponentInParent<UIRoot>();
    float ppu = root ? root->pixelsPerUnit() : 1.0f;
    // The panel moves in its parent's space, so the parent's scale is divided out: 30 pixels at 2
    // pixels per unit under a scale of 0.5 are 30 units. Screen y runs down, hence the minus.
    glm::vec3 scale = transform().parent() ? transform().parent()->lossyScale() : glm::vec3(1.0f);
    glm::vec3 d = Constrain(glm::vec3(screenDelta.x / (ppu * scale.x), -screenDelta.y / (ppu * scale.y), 0.0f));
    MoveRelative(d);
    float dt = Time::unscaledDeltaTime > 0.0f ? Time::unscaledDeltaTime : 1.0f / 60.0f;
    // Averaging evens out jerky frames: from rest, 10 units in 1/60 s give 300 per second, and the
    // same again gives 450.
    if (dragEffect != DragEffect::None) momentum_ = momentum_ * 0.5f + (d / dt) * 0.5f;
}

bool UIScrollView::RestrictWithinBounds(bool instant) {
    UIPanel* p = panel();
    if (!p) return false;
    glm::vec4 b = bounds();
    glm::vec4 clip = p->finalClipRegion();
    // The clip region is a centre and a size. With a window from -200 to 200 and content from -150
    // to 500, offset.x is -50.
    glm::vec2 lo(clip.x - clip.z * 0.5f, clip.y - clip.w * 0.5f), hi(clip.x + clip.z * 0.5f, clip.y + clip.w * 0.5f);
    glm::vec3 offset(0.0f);
    // Content narrower than the window keeps to its left; shorter content keeps to its top.
    if (b.z - b.x <= hi.x - lo.x || b.x > lo.x) offset.x = lo.x - b.x;
    else if (b.z < hi.x) offset.x = hi.x - b.z;
    if (b.w - b.y <= hi.y - lo.y || b.w < hi.y) offset.y = hi.y - b.w;
    else if (b.y > lo.y) offset.y = lo.y - b.y;
    // Moving the panel by d moves its window by -d over the content, which is what lines the
    // window's edge up with the content's.
    offset = Constrain(offset);
    if (glm::length(offset) < 0.01f) return false;
    if (instant) MoveRelative(offset);
    else SpringPanel::Begin(gameObject(), transform().localPosition() + offset, springStrength);
    return true;
}

void UIScrollView::Update() {
    if (pressed_ || momentum_ == glm::vec3(0.0f)) return;
    float dt = Time::unscaledDeltaTime;
    MoveRelative(momentum_ * dt);
    // The exponential makes the decay independent of frame rate; at 9 per second a 1/60 s frame
    // keeps about 86%.
    momentum_ *= std::exp(-momentumDamping * dt);
    bool outside = false;
    if (restrictWithinPanel && dragEffect == DragEffect::MomentumAndSpring) {
        // Coasting stops at the edge of the content.
        if (auto* p = panel()) {
            glm::vec4 b = bounds(), clip = p->finalClipRegion();
            // Half a unit of slack keeps content resting exactly on an edge from counting as
            // outside.
            outside = b.x > clip.x - clip.z * 0.5f + 0.5f || b.z < clip.x + clip.z * 0.5f - 0.5f;
            if (movement != Movement::Horizontal) outside = outside || b.w < clip.y + clip.w * 0.5f - 0.5f || b.y > clip.y - clip.w * 0.5f + 0.5f;
        }
    }
    if (glm::length(momentum_) < 1.0f || outside) {
        momentum_ = glm::vec3(0.0f);
        if (restrictWithinPanel) RestrictWithinBounds(false);
    }
}

}  // namespace engine
