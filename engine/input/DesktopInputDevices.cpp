/*
 * Queues input events as SDL events arrive and hands them over once per poll. The event hub calls
 * Handle, which checks each event against the state kept here (held keys, mouse button, finger
 * slots, pad values), drops what changes nothing and appends the rest to queue_. Poll empties that
 * queue in order of arrival and, when no accelerometer was opened, adds a tilt worked out from the
 * held keys. Mouse and finger positions both pass through ToScreen, so a touch begun outside the
 * picture is refused the same way for either. Losing window focus releases held keys and touches.
 */
#include "engine/input/DesktopInputDevices.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputFrame.h"
#include "engine/platform/SdlEventHub.h"
#include "engine/render/Letterbox.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
// Finger slots start at 1, so the mouse can share the touch numbering without colliding with a
// finger.
constexpr int kMouseTouch = 0;

// Sint16 reaches one step further below zero than above: -32768 / 32767 is about -1.00003, which
// the clamp brings back to -1.
float AxisValue(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }
}  // namespace

DesktopInputDevices::DesktopInputDevices(Runtime& runtime, const InputBindings& bindings)
    : runtime_(runtime), tiltKeys_(bindings.tilt) {
    tilt_.amount = tiltKeys_.amount;
    tilt_.easeSeconds = tiltKeys_.easeSeconds;
    // SDL counts subsystem initialisations, so ownsSubsystems_ records that the destructor owes
    // exactly one matching quit.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) == 0) {
        ownsSubsystems_ = true;
        for (int i = 0; i < SDL_NumSensors(); ++i) {
            // The first accelerometer that opens is kept; one that fails to open leaves sensor_
            // null and the search goes on.
            if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
            sensor_ = SDL_SensorOpen(i);
            if (sensor_) {
                Log::Info("Input", std::string("accelerometer: ") + SDL_SensorGetName(sensor_));
                break;
            }
        }
    } else {
        // Not fatal: keyboard, mouse and touch still work, and the null sensor_ makes Poll take
        // tilt from the keys.
        Log::Warning("Input", std::string("no gamepads or sensors: ") + SDL_GetError());
    }
    // The callback holds a bare this, so the subscription must end before the object does; the
    // destructor unsubscribes first of all.
    subscription_ = runtime_.Service<SdlEventHub>().Subscribe([this](const SDL_Event& e) { Handle(e); });
}

DesktopInputDevices::~DesktopInputDevices() {
    // The hub may already be gone when this object is destroyed, hence the lookup that can return
    // null.
    if (auto* hub = runtime_.FindService<SdlEventHub>()) hub->Unsubscribe(subscription_);
    // When the window loop has already shut SDL down, SDL has closed the pads and the sensor.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    if (sensor_ && SDL_WasInit(SDL_INIT_SENSOR)) SDL_SensorClose(sensor_);
    if (ownsSubsystems_ && SDL_WasInit(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR))
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
}

// Scales by drawable size over window size: with a window 800 points wide and 1600 pixels across,
// x = 100 becomes 200.
glm::vec2 DesktopInputDevices::WindowToPixels(uint32_t windowId, float x, float y) const {
    // Mouse positions are in window points; the window's drawable size is in pixels. With no
    // such window (a test's event) the position is taken as pixels already.
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    int w = 0, h = 0;
    if (window) SDL_GetWindowSize(window, &w, &h);
    // Also keeps a zero-sized window from causing a division by zero below.
    if (w <= 0 || h <= 0) return {x, y};
    return {x * Screen::windowWidth / static_cast<float>(w), y * Screen::windowHeight / static_cast<float>(h)};
}

// Only a call with starts set can return nothing. The mouse motion case relies on this when it
// dereferences the result unchecked.
std::optional<glm::vec2> DesktopInputDevices::ToScreen(glm::vec2 windowPixel, bool starts) {
    // The game's picture is the window's letterbox: a touch that starts on a bar touches
    // nothing, and one that slides onto a bar stays at the picture's edge.
    const Letterbox box = Screen::letterbox();
    if (starts && !box.Contains(windowPixel)) return std::nullopt;
    return box.ToGame(windowPixel, Screen::width, Screen::height);
}

// Gives the slot a finger already holds, or -1 for an unknown finger when create is false. A new
// finger takes the lowest free number from 1 up: with slots 1 and 3 in use it gets 2.
int DesktopInputDevices::FingerSlot(SDL_FingerID finger, bool create) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    int slot = 1;
    // The break leaves before ++slot runs, so slot still names the free number found.
    for (bool taken = true; taken; ++slot) {
        taken = false;
        for (auto& [f, s] : fingers_) taken = taken || s == slot;
        if (!taken) break;
    }
    fingers_[finger] = slot;
    return slot;
}

// Queues the releases and clears the held state together. A key, button or finger release that SDL
// still delivers afterwards finds nothing held and is dropped, so nothing is released twice. The
// next Poll also sees no tilt key held.
void DesktopInputDevices::ReleaseEverything() {
    for (const auto& k : keysHeld_) queue_.push_back(InputEvent::Key(k, false));
    keysHeld_.clear();
    if (mouseDown_) queue_.push_back(InputEvent::TouchAt(kMouseTouch, InputEvent::TouchCancel, {0.0f, 0.0f}));
    mouseDown_ = false;
    for (auto& [f, slot] : fingers_) queue_.push_back(InputEvent::TouchAt(slot, InputEvent::TouchCancel, {0.0f, 0.0f}));
    fingers_.clear();
}

void DesktopInputDevices::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            std::string name = NormalizeKeyName(SDL_GetKeyName(e.key.keysym.sym));
            if (name.empty()) break;
            bool down = e.type == SDL_KEYDOWN;
            // Passes on real changes only: a press of a key already held, or a release of one not
            // held, is ignored.
            if (down == (keysHeld_.count(name) > 0)) break;
            if (down)
                keysHeld_.insert(name);
            else
                keysHeld_.erase(name);
            queue_.push_back(InputEvent::Key(name, down));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also reports touches as mouse events under SDL_TOUCH_MOUSEID; the finger cases
            // handle those, and taking both would count each touch twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (down == mouseDown_) break;
            auto at = ToScreen(WindowToPixels(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                               down);
            // A press on a letterbox bar ends here with mouseDown_ still false, so its later
            // motion and release are ignored too.
            if (!at) break;
            mouseDown_ = down;
            queue_.push_back(InputEvent::TouchAt(kMouseTouch, down ? InputEvent::TouchDown : InputEvent::TouchUp, *at));
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            queue_.push_back(InputEvent::TouchAt(
                kMouseTouch, InputEvent::TouchMove,
                *ToScreen(WindowToPixels(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                          false)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions run from 0 to 1 across the whole window.
            const glm::vec2 pixel{e.tfinger.x * static_cast<float>(Screen::windowWidth),
                                  e.tfinger.y * static_cast<float>(Screen::windowHeight)};
            // Asked before a slot is created, so a finger landing on a bar takes none; its motion
            // and release then get -1 below and are dropped.
            auto at = ToScreen(pixel, e.type == SDL_FINGERDOWN && FingerSlot(e.tfinger.fingerId, false) < 0);
            if (!at) break;
            int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot < 0) break;
            int action = e.type == SDL_FINGERDOWN ? InputEvent::TouchDown
                         : e.type == SDL_FINGERUP ? InputEvent::TouchUp
                                                  : InputEvent::TouchMove;
            queue_.push_back(InputEvent::TouchAt(slot, action, *at));
            // Freed only after the release is queued; the next new finger may reuse the number.
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device, which is a device index; for a removed one it is the instance
            // id, the key of pads_.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                if (pads_.count(id)) {
                    // Opening a pad that is already open adds a reference to the same controller,
                    // so this close gives back just the extra one.
                    SDL_GameControllerClose(pad);
                } else {
                    pads_[id] = pad;
                    Log::Info("Input", std::string("gamepad connected: ") + SDL_GameControllerName(pad));
                }
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = pads_.find(e.cdevice.which);
            if (it == pads_.end()) break;
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
            Log::Info("Input", "gamepad disconnected");
            if (pads_.empty()) {
                // Let go of everything the last pad held, so nothing stays pressed.
                for (auto& [control, v] : padValues_)
                    if (v != 0.0f) queue_.push_back(InputEvent::PadAxis(control, 0.0f));
                // With no remembered values, the first axis report of a pad connected later is
                // passed on whatever its value.
                padValues_.clear();
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            // These are SDL's own control names, the same ones CheckPad accepts in the bindings
            // file; null means SDL has no name for the button.
            const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
            if (!name) break;
            bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            padValues_[name] = down ? 1.0f : 0.0f;
            queue_.push_back(InputEvent::PadButton(name, down));
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const char* name = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis));
            if (!name) break;
            float v = AxisValue(e.caxis.value);
            if (padValues_.count(name) && padValues_[name] == v) break;
            padValues_[name] = v;
            queue_.push_back(InputEvent::PadAxis(name, v));
            break;
        }
        case SDL_SENSORUPDATE:
            if (sensor_ && e.sensor.which == SDL_SensorGetInstanceID(sensor_)) {
                // SDL reports m/s^2 with gravity pushing back; the game reads units of g
                // pointing along gravity (a device lying face up reads z = -1).
                glm::vec3 g{-e.sensor.data[0], -e.sensor.data[1], -e.sensor.data[2]};
                // A reading of (0, 0, 9.80665) becomes (0, 0, -1).
                queue_.push_back(InputEvent::Tilt(g / SDL_STANDARD_GRAVITY));
            }
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseEverything();
            break;
        default: break;
    }
}

// Device events come first, then at most one key tilt. The clock argument is not used.
void DesktopInputDevices::Poll(double, float frameSeconds, std::vector<InputEvent>& out) {
    for (auto& e : queue_) out.push_back(std::move(e));
    queue_.clear();
    if (sensor_) return;
    int direction = 0;
    for (const auto& k : tiltKeys_.left)
        if (keysHeld_.count(k)) direction -= 1;
    for (const auto& k : tiltKeys_.right)
        if (keysHeld_.count(k)) direction += 1;
    // Opposite keys cancel out, and two keys for the same side count as one: -2 becomes -1.
    direction = std::clamp(direction, -1, 1);
    // Stepped on every poll, with or without a key held, so easing can go on after a release.
    float v = tilt_.Step(direction, frameSeconds);
    // lastTilt_ starts at 0, so no tilt event is sent until the value first leaves rest.
    if (v != lastTilt_) {
        out.push_back(InputEvent::Tilt(v));
        lastTilt_ = v;
    }
}

}  // namespace engine
