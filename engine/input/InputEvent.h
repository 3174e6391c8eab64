#pragma once
// One change of input: what a device reports, a script line says, or a recording holds.
// Each event reads and writes as the words of an input script line (without the time):
//   press NAME | release NAME          a named button
//   axis NAME V                        a named axis, held until the next event for it
//   tilt X [Y Z]                       the accelerometer (x alone keeps y and z)
//   stick X Y                          the trick stick deflection, held until the next stick event
//   key NAME down|up                   a keyboard key by name
//   pad CONTROL down|up|V              a gamepad button or axis (SDL's control names)
//   touch ID down|move|up|cancel X Y   a raw touch in pixels
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {

enum class InputEventKind { Press, Release, Axis, Tilt, Stick, Key, Pad, Touch };

struct InputEvent {
    InputEventKind kind = InputEventKind::Press;
    std::string name;              // button, axis, key or pad control
    bool down = false;             // key and pad buttons
    int touchId = 0;
    int touchAction = 0;           // TouchDown, TouchMove, TouchUp, TouchCancel
    glm::vec3 value{};             // tilt xyz, stick xy, touch xy, axis and pad x
    bool fullTilt = false;         // tilt with all three components

    static constexpr int TouchDown = 0, TouchMove = 1, TouchUp = 2, TouchCancel = 3;

    static InputEvent Press(std::string button);
    static InputEvent Release(std::string button);
    static InputEvent SetAxis(std::string axis, float v);
    static InputEvent Tilt(float x);
    static InputEvent Tilt(glm::vec3 reading);
    static InputEvent Stick(float x, float y);
    static InputEvent Key(std::string key, bool down);
    static InputEvent PadButton(std::string control, bool down);
    static InputEvent PadAxis(std::string control, float v);
    static InputEvent TouchAt(int id, int action, glm::vec2 pixels);

    // What the event changes; events with the same target are kept in order.
    std::string Target() const;
    // Whether the event starts or ends a press (of a key, pad button, button or touch).
    bool Begins() const;
    bool Ends() const;

    // The script words of the event; Parse reads them back exactly.
    std::string Format() const;
    static std::optional<InputEvent> Parse(std::string_view words, std::string& error);

    bool operator==(const InputEvent&) const = default;
};

}  // namespace engine
