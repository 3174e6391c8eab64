#pragma once
// Everything the player did in one frame: touches, keys, named buttons and axes, the
// accelerometer and the back key. Devices, scripts and recordings all end up here, so a
// recorded run replays exactly.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

const char* TouchPhaseName(TouchPhase phase);

struct Touch {
    int fingerId = 0;
    glm::vec2 position{};       // pixels, origin at the top left, y down
    glm::vec2 deltaPosition{};  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
    bool operator==(const Touch&) const = default;
};

struct InputFrame {
    int frame = 0;               // 1 for the first frame of the run
    double time = 0.0;           // seconds of frames since the start (0 for the first frame)
    std::vector<Touch> touches;  // by finger id
    std::set<std::string> keys, keysDown, keysUp;           // held, went down, came up
    std::set<std::string> buttons, buttonsDown, buttonsUp;  // named buttons, the same
    std::map<std::string, float> axes;                      // named axes in [-1, 1]
    glm::vec3 acceleration{};                               // units of g
    bool back = false, backDown = false, backUp = false;   // Escape or the gamepad's back or B button
    // Gamepad buttons by SDL's names ("a", "b", "dpup", "start"), held, went down, came up.
    std::set<std::string> pad, padDown, padUp;

    bool operator==(const InputFrame&) const = default;
    // A readable one-line summary (test failures, debugging).
    std::string Describe() const;
};

// Key names are SDL's, lower case ("x", "/", "1", "left shift", "escape", "space", "left").
std::string NormalizeKeyName(std::string_view name);

}  // namespace engine
