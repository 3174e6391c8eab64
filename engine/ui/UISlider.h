#pragma once
// A progress bar the player can set: pressing or dragging on its touch area moves the value to
// the point under the touch.
#include "engine/ui/UIProgressBar.h"

namespace engine {

class UISlider : public UIProgressBar {
public:
    UISlider();

private:
    void OnPress(bool isDown);
    void OnDrag();
    void SetFromTouch();
};

}  // namespace engine
