/*
 * Answers presses and drags by turning the current touch into a fraction of the foreground
 * widget's rect and setting that as the bar's value.
 */
#include "engine/ui/UISlider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIWidget.h"

namespace engine {

UISlider::UISlider() {
    Answers("OnPress", &UISlider::OnPress);
    Answers("OnDrag", &UISlider::OnDrag);
}

void UISlider::OnPress(bool isDown) {
    if (isDown) SetFromTouch();
}

void UISlider::OnDrag() { SetFromTouch(); }

void UISlider::SetFromTouch() {
    UITouch* touch = runtime().Service<UISystem>().currentTouch;
    UIRoot* root = GetComponentInParent<UIRoot>();
    if (!touch || !root || !foregroundWidget) return;
    // Working in the widget's own units keeps the fraction right when it is scaled or turned.
    glm::vec3 local = foregroundWidget->transform().InverseTransformPoint(root->ScreenToWorld(touch->pos));
    glm::vec4 r = foregroundWidget->localRect();
    // A rect from -100 to 100 touched at 50 gives 0.75, or 0.25 for RightToLeft; a side without
    // length gives 0.
    float fx = r.z > r.x ? (local.x - r.x) / (r.z - r.x) : 0.0f;
    float fy = r.w > r.y ? (local.y - r.y) / (r.w - r.y) : 0.0f;
    switch (fillDirection) {
        case FillDirection::LeftToRight: SetValue(fx); break;
        case FillDirection::RightToLeft: SetValue(1.0f - fx); break;
        case FillDirection::BottomToTop: SetValue(fy); break;
        case FillDirection::TopToBottom: SetValue(1.0f - fy); break;
    }
}

}  // namespace engine
