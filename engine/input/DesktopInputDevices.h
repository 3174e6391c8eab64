#pragma once
// The devices of a windowed run, turned into input events: the keyboard; the mouse as touch 0;
// SDL touches as touches 1 and up (both in screen pixels of the window's letterbox); gamepads through SDL's game controller API, added and
// removed while the game runs; the accelerometer from an SDL sensor when there is one, and
// otherwise tilt from the tilt keys of the bindings, eased like a device.
#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_sensor.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/input/InputBindings.h"
#include "engine/input/InputSource.h"
#include "engine/input/KeyTilt.h"

namespace engine {

class Runtime;

class DesktopInputDevices : public InputSource {
public:
    // Subscribes to the runtime's SDL event hub; tilt keys come from the bindings.
    DesktopInputDevices(Runtime& runtime, const InputBindings& bindings);
    ~DesktopInputDevices() override;
    DesktopInputDevices(const DesktopInputDevices&) = delete;
    DesktopInputDevices& operator=(const DesktopInputDevices&) = delete;

    void Poll(double clock, float frameSeconds, std::vector<InputEvent>& out) override;
    // Turns one SDL event into input events (public for tests).
    void Handle(const SDL_Event& e);

    bool hasSensor() const { return sensor_ != nullptr; }

private:
    glm::vec2 WindowToPixels(uint32_t windowId, float x, float y) const;
    // A window pixel as a screen point; none for a touch that starts on a letterbox bar.
    static std::optional<glm::vec2> ToScreen(glm::vec2 windowPixel, bool starts);
    int FingerSlot(SDL_FingerID finger, bool create);
    void ReleaseEverything();

    Runtime& runtime_;
    int subscription_ = 0;
    bool ownsSubsystems_ = false;
    std::vector<InputEvent> queue_;
    std::set<std::string> keysHeld_;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    std::map<std::string, float> padValues_;
    SDL_Sensor* sensor_ = nullptr;
    TiltKeys tiltKeys_;
    KeyTilt tilt_;
    float lastTilt_ = 0.0f;
};

}  // namespace engine
