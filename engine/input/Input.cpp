#include "engine/input/Input.h"

#include <mutex>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {

const InputFrame& Current() {
    static const InputFrame empty;
    Runtime* runtime = Runtime::CurrentOrNull();
    if (!runtime) return empty;
    return runtime->Service<InputSystem>().frame();
}

bool Known(std::string_view name, bool button) {
    Runtime* runtime = Runtime::CurrentOrNull();
    if (!runtime) return false;
    const InputBindings& b = runtime->Service<InputSystem>().bindings;
    if (button ? b.HasButton(name) : b.HasAxis(name)) return true;
    // Warn once per name and process; the question itself still gets an answer.
    std::string n(name);
    static std::mutex lock;
    static std::set<std::string> warned;
    std::lock_guard<std::mutex> guard(lock);
    if (warned.insert(n).second)
        Log::Warning("Input", std::string(button ? "button" : "axis") + " \"" + n +
                                  "\" is not in the input configuration");
    return false;
}

// A frame holds a handful of names: looked through without making a string of the question.
bool Has(const std::set<std::string>& names, std::string_view name) {
    for (const std::string& n : names)
        if (n == name) return true;
    return false;
}

}  // namespace

// Most frames hold no key at all: the name is put in its usual form only when there are some.
bool Input::GetKey(std::string_view key) {
    const auto& keys = Current().keys;
    return !keys.empty() && Has(keys, NormalizeKeyName(key));
}
bool Input::GetKeyDown(std::string_view key) {
    const auto& keys = Current().keysDown;
    return !keys.empty() && Has(keys, NormalizeKeyName(key));
}
bool Input::GetKeyUp(std::string_view key) {
    const auto& keys = Current().keysUp;
    return !keys.empty() && Has(keys, NormalizeKeyName(key));
}

bool Input::GetButton(std::string_view button) {
    Known(button, true);
    return Has(Current().buttons, button);
}
bool Input::GetButtonDown(std::string_view button) {
    Known(button, true);
    return Has(Current().buttonsDown, button);
}
bool Input::GetButtonUp(std::string_view button) {
    Known(button, true);
    return Has(Current().buttonsUp, button);
}

float Input::GetAxis(std::string_view axis) {
    Known(axis, false);
    for (const auto& [name, value] : Current().axes)
        if (name == axis) return value;
    return 0.0f;
}

const std::vector<Touch>& Input::touches() { return Current().touches; }
int Input::touchCount() { return static_cast<int>(Current().touches.size()); }
glm::vec3 Input::acceleration() { return Current().acceleration; }
bool Input::backKeyUp() { return Current().backUp; }
const InputFrame& Input::frame() { return Current(); }

}  // namespace engine
