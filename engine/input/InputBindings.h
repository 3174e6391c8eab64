#pragma once
// Which keys and gamepad controls drive the named buttons and axes, the keys that tilt the
// device on a desktop, and the axes the trick stick writes. Read from content/input.json.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ButtonBinding {
    std::vector<std::string> keys;  // key names
    std::vector<std::string> pad;   // gamepad buttons, or axes held past half way
};

struct AxisBinding {
    std::vector<std::string> positiveKeys, negativeKeys;
    std::string pad;          // a gamepad axis or button; empty for none
    float padScale = 1.0f;    // value = raw x scale + offset, once the control has reported
    float padOffset = 0.0f;
    float deadZone = 0.1f;    // |raw| below this reads as untouched
};

struct TiltKeys {
    std::vector<std::string> left, right;
    float amount = 0.6f;       // tilt in g while a key is held
    float easeSeconds = 0.1f;  // time constant of the device-like easing
};

class InputBindings {
public:
    // Looked up by any string type (the game asks by string_view every frame, without a copy).
    std::map<std::string, ButtonBinding, std::less<>> buttons;
    std::map<std::string, AxisBinding, std::less<>> axes;
    TiltKeys tilt;
    std::string stickHorizontal = "TrickHorizontal";  // axes a "stick" event writes
    std::string stickVertical = "TrickVertical";

    bool HasButton(std::string_view name) const { return buttons.find(name) != buttons.end(); }
    bool HasAxis(std::string_view name) const { return axes.find(name) != axes.end(); }

    // Parses the JSON text; on failure returns nothing and says why in error.
    static std::optional<InputBindings> Parse(const std::string& json, std::string& error);
    static std::optional<InputBindings> Load(const std::string& path, std::string& error);
};

}  // namespace engine
