#pragma once
// Guards a button against a double tap: a click switches the button's touch box off, and it
// comes back after waitTime seconds, so the same button cannot be pressed twice within it.
// On any button object with a box collider.
#include "engine/core/Engine.h"

namespace engine {
class UIBoxCollider;
}

namespace dirtline {

class DisableInputForTime : public engine::Component {
public:
    engine::UIBoxCollider* collider = nullptr;  // on the same object
    float waitTime = 0.2f;                      // may be set per button in the scene
    float wait = 0.0f;                          // waitTime as it stood when the scene started

    DisableInputForTime();
    void OnClick();

private:
    void Start() override;
    engine::Sequence DisableForTime();
};

}  // namespace dirtline
