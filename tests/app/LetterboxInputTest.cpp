// In a window too tall or too wide for the game, the mouse and fingers touch the game's
// picture in the window's letterbox: a press on a bar touches nothing, and a press inside lands
// on the point of the picture under it.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/core/Engine.h"
#include "engine/input/DesktopInputDevices.h"
#include "engine/render/Screen.h"
#include "tests/engine/input/SdlTestEvents.h"

using namespace engine;
using namespace engine::sdl_test;

namespace {

std::vector<std::string> Poll(DesktopInputDevices& d) {
    std::vector<InputEvent> events;
    d.Poll(0.0, 1.0f / 60.0f, events);
    std::vector<std::string> out;
    for (const auto& e : events)
        if (e.Format().rfind("touch", 0) == 0) out.push_back(e.Format());
    return out;
}

struct PortraitWindow : ::testing::Test {
    void SetUp() override { Screen::SetWindowSize(720, 1280); }  // the picture: 720 x 540 from y 370
    void TearDown() override { Screen::SetWindowSize(1280, 720); }
};

}  // namespace

TEST_F(PortraitWindow, APressOnABarTouchesNothingAndOneInsideLandsOnThePicture) {
    Runtime runtime;
    InputBindings none;
    DesktopInputDevices devices(runtime, none);
    devices.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 360, 100));  // the bar above
    devices.Handle(Mouse(SDL_MOUSEMOTION, 360, 640));
    devices.Handle(Mouse(SDL_MOUSEBUTTONUP, 360, 640));
    EXPECT_TRUE(Poll(devices).empty()) << "the bar is not part of the game";

    devices.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 360, 640));
    devices.Handle(Mouse(SDL_MOUSEMOTION, 100, 1250));  // dragged onto the bar below
    devices.Handle(Mouse(SDL_MOUSEBUTTONUP, 100, 1250));
    EXPECT_EQ(Poll(devices), (std::vector<std::string>{"touch 0 down 360 270", "touch 0 move 100 540", "touch 0 up 100 540"}));

    // Fingers run from 0 to 1 across the whole window.
    devices.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.05f));   // on the bar above
    devices.Handle(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    devices.Handle(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    devices.Handle(Finger(SDL_FINGERDOWN, 8, 0.25f, 0.5f));  // the middle row of the picture
    devices.Handle(Finger(SDL_FINGERUP, 8, 0.25f, 0.5f));
    EXPECT_EQ(Poll(devices), (std::vector<std::string>{"touch 1 down 180 270", "touch 1 up 180 270"}));
}

TEST(VeryWideWindow, PressesAtTheSidesTouchNothing) {
    Screen::SetWindowSize(3840, 600);  // the picture: 1440 x 600 from x 1200
    Runtime runtime;
    InputBindings none;
    DesktopInputDevices devices(runtime, none);
    devices.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 600, 300));
    devices.Handle(Mouse(SDL_MOUSEBUTTONUP, 600, 300));
    devices.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 1920, 300));
    devices.Handle(Mouse(SDL_MOUSEBUTTONUP, 1920, 300));
    EXPECT_EQ(Poll(devices), (std::vector<std::string>{"touch 0 down 720 300", "touch 0 up 720 300"}));
    Screen::SetWindowSize(1280, 720);
}
