#pragma once
// A world button's press: it rises while held and settles when let go.
#include "engine/core/Engine.h"

namespace dirtline {

class worldSelectClick : public engine::Component {
public:
    static constexpr float kSeconds = 0.2f;
    worldSelectClick();
    void OnPress(bool isDown);
};

}  // namespace dirtline
