#pragma once
// The replay viewer's controls over a level playing a replay: play and pause, the speed from
// 0.25x to 4x, a seek bar, and the way out. Keys: Space (or the gamepad's A) plays and pauses,
// Up and Down (or + and -) change the speed, Left and Right seek five seconds, Escape or Back
// leaves. The same controls are on screen along the bottom; they are read from the player's
// own input, which the replay keeps away from the game.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Runtime.h"
#include "engine/input/InputEvent.h"

namespace engine {
class UILabel;
class UISprite;
}  // namespace engine

namespace dirtline {

class ReplayPlayer;

class ReplayViewer {
public:
    static constexpr float kSeekStep = 5.0f;
    static constexpr float kBarWidth = 900.0f;
    // The on-screen controls, in the interface's virtual units (centre of the screen at 0, y up).
    struct Control {
        const char* name;
        glm::vec2 centre, size;
    };
    static const std::vector<Control>& Controls();

    explicit ReplayViewer(ReplayPlayer& player) : player_(player) {}
    // Puts the controls up in the level just opened (under its "UI Root"), in place of the
    // level's own buttons.
    void Build(engine::Runtime& runtime);
    // Takes them down again as the viewer is left, and gives the level its buttons back.
    void Remove(engine::Runtime& runtime);
    // The player's own input of one app frame.
    void Handle(engine::Runtime& runtime, const std::vector<engine::InputEvent>& live);
    // A tap at a point of the interface (virtual units); true when it hit a control.
    bool Tap(glm::vec2 at);
    // Brings the texts and the bar up to date.
    void Refresh();
    std::string statusText() const;

private:
    ReplayPlayer& player_;
    engine::UILabel* status_ = nullptr;
    engine::UILabel* playLabel_ = nullptr;
    engine::UISprite* fill_ = nullptr;
};

}  // namespace dirtline
