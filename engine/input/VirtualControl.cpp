/*
 * Gives on-screen controls their region, touch ownership and shape drawing. Enabling registers the
 * control for input and adds its painter; Detach undoes both. Derived controls call TrackTouch
 * from ProcessInput to learn which touch, if any, drives them.
 */
#include "engine/input/VirtualControl.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputFrame.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Overlay.h"
#include "engine/render/Screen.h"

namespace engine {

glm::vec4 VirtualControl::PixelRegion() const {
    if (!relativeToScreen) return region;
    float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    return {region.x * w, region.y * h, region.z * w, region.w * h};
}

bool VirtualControl::Contains(glm::vec2 p) const {
    glm::vec4 r = PixelRegion();
    // The right and bottom edges are excluded, so controls placed side by side never both contain
    // a point on their shared edge.
    return p.x >= r.x && p.y >= r.y && p.x < r.x + r.z && p.y < r.y + r.w;
}

void VirtualControl::OnEnable() {
    input_ = &runtime().Service<InputSystem>();
    input_->Register(this);
    painter_ = runtime().Service<Overlay>().AddPainter(
        [this](Overlay& o) {
            if (visible && gameObject().activeInHierarchy()) Paint(o);
        },
        100);
}

void VirtualControl::OnDisable() { Detach(); }
void VirtualControl::OnDestroy() { Detach(); }

// Runs on both disable and destroy; input_ and painter_ are cleared after use, so the second run
// finds nothing to undo.
void VirtualControl::Detach() {
    if (input_) input_->Unregister(this);
    input_ = nullptr;
    if (painter_) {
        if (auto* overlay = runtime().FindService<Overlay>()) overlay->RemovePainter(painter_);
        painter_ = 0;
    }
    touchId_ = -1;
    ResetControl();
}

const Touch* VirtualControl::TrackTouch(const InputFrame& frame, InputSystem& input, bool& newTouch) {
    newTouch = false;
    if (touchId_ >= 0) {
        // A Began touch with the owned id is a new press reusing the finger number, so it is not
        // followed. Ownership is dropped and the touch must be claimed below like any other.
        for (const Touch& t : frame.touches)
            if (t.fingerId == touchId_ && t.phase != TouchPhase::Began) {
                if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) break;
                return &t;
            }
        touchId_ = -1;
    }
    // Tested only after the owned touch was followed, so disabling the hit area blocks new touches
    // but does not drop a held one.
    bool live = !hitArea || hitArea->isActiveAndEnabled();
    if (!live) return nullptr;
    for (const Touch& t : frame.touches) {
        if (t.phase != TouchPhase::Began || !Contains(t.position)) continue;
        // Claimed only once it is known to lie inside, so a control takes no touch meant for
        // another; a refused claim moves on to the next touch.
        if (!input.ClaimTouch(t.fingerId, this)) continue;
        touchId_ = t.fingerId;
        newTouch = true;
        return &t;
    }
    return nullptr;
}

void VirtualControl::FillCircle(Overlay& overlay, glm::vec2 c, float r, glm::vec4 color) {
    OverlayDrawCall call;
    constexpr int kSegments = 32;
    for (int i = 0; i < kSegments; ++i) {
        float a0 = 6.2831853f * i / kSegments, a1 = 6.2831853f * (i + 1) / kSegments;
        call.vertices.push_back({c, {0.5f, 0.5f}, color});
        call.vertices.push_back({c + r * glm::vec2(std::cos(a0), std::sin(a0)), {0.5f, 0.5f}, color});
        call.vertices.push_back({c + r * glm::vec2(std::cos(a1), std::sin(a1)), {0.5f, 0.5f}, color});
    }
    overlay.Draw(std::move(call));
}

void VirtualControl::FillRect(Overlay& overlay, glm::vec4 r, glm::vec4 color) {
    OverlayDrawCall call;
    glm::vec2 a{r.x, r.y}, b{r.x + r.z, r.y}, c{r.x + r.z, r.y + r.w}, d{r.x, r.y + r.w};
    // Two triangles sharing the diagonal from a to c.
    for (glm::vec2 p : {a, b, c, a, c, d}) call.vertices.push_back({p, {0.0f, 0.0f}, color});
    overlay.Draw(std::move(call));
}

}  // namespace engine
