#pragma once
// A bar filled to a value from 0 to 1: the foreground widget is cut to that part of itself in
// the fill direction. With numberOfSteps > 1 the value snaps to that many even steps.
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class UIWidget;

class UIProgressBar : public Component {
public:
    enum class FillDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    UIWidget* foregroundWidget = nullptr;
    UIWidget* thumb = nullptr;  // optional: placed at the end of the fill
    FillDirection fillDirection = FillDirection::LeftToRight;
    int numberOfSteps = 0;
    std::vector<std::function<void(float)>> onChange;

    float value() const { return value_; }
    void SetValue(float v);
    // Applies the value to the foreground again (after the foreground changed).
    void ForceUpdate();

    void Start() override { ForceUpdate(); }

private:
    float value_ = 1.0f;
};

}  // namespace engine
