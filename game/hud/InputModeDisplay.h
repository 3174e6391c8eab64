#pragma once
// Which kind of control the player last used: a touch (the mouse is a touch on a desktop) or
// keys and a gamepad. The on-screen riding controls show only for a touch player, and the help
// card names the keys for the others. The choice lasts across scenes, as the player's hands do.
#include <string>

#include "engine/core/Engine.h"

namespace engine {
struct InputFrame;
}

namespace dirtline {

class InputModeDisplay : public engine::Component {
public:
    // True once a touch began more recently than a key or a gamepad button went down.
    static inline bool lastInputWasTouch = false;
    // What a frame says about the player's hands: 1 a touch, -1 keys or a gamepad, 0 nothing new.
    static int ModeOf(const engine::InputFrame& frame);

    // The help card's words for each kind of player; the other's are hidden.
    engine::GameObject* touchHints = nullptr;
    engine::GameObject* keyHints = nullptr;

private:
    void Start() override;
    void Update() override;
    void Apply();
    bool applied_ = false;
    bool shownTouch_ = false;
};

}  // namespace dirtline
