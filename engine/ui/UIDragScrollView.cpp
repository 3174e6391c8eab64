/*
 * Hands the presses and drags an item receives to a scroll view, which view() finds among its
 * parents on first need and then keeps. While the component is disabled, nothing is passed on.
 */
#include "engine/ui/UIDragScrollView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISystem.h"

namespace engine {

UIDragScrollView::UIDragScrollView() {
    Answers("OnPress", &UIDragScrollView::OnPress);
    Answers("OnDrag", &UIDragScrollView::OnDrag);
}

void UIDragScrollView::Start() { view(); }

UIScrollView* UIDragScrollView::view() {
    if (!scrollView) scrollView = GetComponentInParent<UIScrollView>();
    return scrollView;
}

void UIDragScrollView::OnPress(bool isDown) {
    if (auto* v = view(); v && enabled()) v->Press(isDown);
}

void UIDragScrollView::OnDrag() {
    // OnDrag carries no argument, so the movement comes from the touch being delivered.
    UITouch* touch = runtime().Service<UISystem>().currentTouch;
    if (auto* v = view(); v && touch && enabled()) v->Drag(touch->delta);
}

}  // namespace engine
