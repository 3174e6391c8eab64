#pragma once
// Put on the touchable items of a scroll view: presses and drags on them scroll it.
#include "engine/core/Component.h"

namespace engine {

class UIScrollView;

class UIDragScrollView : public Component {
public:
    UIScrollView* scrollView = nullptr;  // found above the item when not set

    UIDragScrollView();
    void Start() override;

private:
    void OnPress(bool isDown);
    void OnDrag();
    UIScrollView* view();
};

}  // namespace engine
