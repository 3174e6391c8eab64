// SDL events of a windowed run become the same input events a script holds.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/core/Engine.h"
#include "engine/input/DesktopInputDevices.h"
#include "tests/engine/input/SdlTestEvents.h"

using namespace engine;
using namespace engine::sdl_test;

namespace {

// One poll turned into text, so expected events read like script lines. The default step is one
// frame at 60 Hz; the easing of the tilt keys depends on how many such steps are polled.
std::vector<std::string> Poll(DesktopInputDevices& d, float dt = 1.0f / 60.0f) {
    std::vector<InputEvent> events;
    d.Poll(0.0, dt, events);
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.Format());
    return out;
}

}  // namespace

// Handle takes the SDL events one by one and Poll hands over what they became, in order. The
// second Poll below returns the releases alone, so a poll must not repeat events already given
// out.
TEST(DesktopInputDevices, KeysAndTheMouseBecomeKeyAndTouchEvents) {
    Runtime runtime;
    InputBindings none;
    DesktopInputDevices devices(runtime, none);
    devices.Handle(KeyEvent(SDLK_LSHIFT, true));
    devices.Handle(KeyEvent(SDLK_LSHIFT, true, true));  // auto-repeat is not a new press
    devices.Handle(KeyEvent(SDLK_SLASH, true));
    devices.Handle(KeyEvent(SDLK_ESCAPE, false));  // never went down here: ignored
    devices.Handle(Mouse(SDL_MOUSEMOTION, 5, 5));   // no button: not a touch
    devices.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 100, 200));
    devices.Handle(Mouse(SDL_MOUSEMOTION, 110, 190));
    devices.Handle(Mouse(SDL_MOUSEBUTTONUP, 110, 190));
    EXPECT_EQ(Poll(devices), (std::vector<std::string>{"key left shift down", "key / down", "touch 0 down 100 200",
                                                       "touch 0 move 110 190", "touch 0 up 110 190"}));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // A window without focus may never see the key-up, so losing focus has to release the keys
    // still held. The mouse button was already up, hence no touch event among the releases.
    devices.Handle(focus);
    auto released = Poll(devices);
    // The order of these releases is not part of the promise; sorted, '/' comes before 'l'.
    std::sort(released.begin(), released.end());
    EXPECT_EQ(released, (std::vector<std::string>{"key / up", "key left shift up"}));
}

TEST(DesktopInputDevices, TiltKeysEaseTheAccelerometerAndSettleAtLevel) {
    Runtime runtime;
    std::string why;
    auto bindings = InputBindings::Parse(R"({"tilt": {"left": ["left"], "right": ["right"], "amount": 0.6}})", why);
    ASSERT_TRUE(bindings) << why;
    DesktopInputDevices devices(runtime, *bindings);
    if (devices.hasSensor()) GTEST_SKIP() << "this machine has an accelerometer; keys do not tilt";
    EXPECT_TRUE(Poll(devices).empty()) << "level and untouched: nothing to say";
    devices.Handle(KeyEvent(SDLK_RIGHT, true));
    auto first = Poll(devices);
    // The key is reported as itself and also moves the tilt, both in the same poll.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0], "key right down");
    // Skips the five characters of "tilt " to read x. After a single frame it must lie strictly
    // between level and the bound amount: eased, not jumped.
    float x = std::stof(first[1].substr(5));
    EXPECT_GT(x, 0.0f);
    EXPECT_LT(x, 0.6f);
    for (int i = 0; i < 120; ++i) Poll(devices);
    devices.Handle(KeyEvent(SDLK_RIGHT, false));
    std::string last;
    // Two seconds of polls after the release. Only the last tilt line counts, and it must be
    // exactly 0: an easing that merely approached level would leave a tiny remainder in the text.
    for (int i = 0; i < 120; ++i)
        for (auto& e : Poll(devices))
            if (e.rfind("tilt", 0) == 0) last = e;
    EXPECT_EQ(last, "tilt 0");
}
