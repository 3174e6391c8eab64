// The on-screen controls: the stick's readings, its tap count, touch ownership, forced release.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyTilt.h"
#include "engine/input/VirtualButton.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/render/Overlay.h"

using namespace engine;

namespace {

// Checks on-screen controls by feeding them scripted input one frame at a time and reading their
// public fields. Most tests build a Controls, whose own Runtime holds one stick and two buttons.
// They inject touch, key or stick events, run a frame of 1/60 s, then look at the result, so every
// expectation about "this frame" belongs right after the Frame call that causes it. The deflection
// table and the key tilt need no runtime and call their objects directly.
struct Controls {
    Runtime runtime;
    // Must stay declared after runtime: members are initialised in declaration order, and this
    // reference is fetched from it.
    InputSystem& input = runtime.Service<InputSystem>();
    VirtualJoystick* stick = nullptr;
    VirtualButton* pump = nullptr;
    VirtualButton* spin = nullptr;
    Controls() {
        std::string why;
        // Only Pump has a key, so the forced-release test can press that button by touch and by
        // space.
        input.bindings = *InputBindings::Parse(
            R"({"buttons": {"Pump": {"keys": "space"}}, "axes": {"TrickHorizontal": {}, "TrickVertical": {}}})", why);
        // Stick centred at (100, 500) with radius 100; two buttons side by side on the right.
        stick = runtime.CreateObject("Joystick")->AddComponent<VirtualJoystick>();
        // Given as x, y, width, height: the centre is 0 + 200/2 across and 400 + 200/2 down.
        stick->region = {0, 400, 200, 200};
        pump = runtime.CreateObject("Pump button")->AddComponent<VirtualButton>();
        pump->region = {1000, 500, 100, 100};
        pump->boundButton = "Pump";
        spin = runtime.CreateObject("Spin button")->AddComponent<VirtualButton>();
        // Shares the edge x = 1100 with the pump button, so x = 1050 is the middle of one and 1150
        // the middle of the other.
        spin->region = {1100, 500, 100, 100};
    }
    // Events passed together all land in the same frame, so a press and its release need two calls
    // to be seen as separate steps. With no events it just lets a frame pass.
    void Frame(std::initializer_list<InputEvent> events = {}) {
        for (const auto& e : events) input.Inject(e);
        runtime.Frame(1.0 / 60.0);
    }
    static InputEvent Down(int id, float x, float y) { return InputEvent::TouchAt(id, InputEvent::TouchDown, {x, y}); }
    static InputEvent Move(int id, float x, float y) { return InputEvent::TouchAt(id, InputEvent::TouchMove, {x, y}); }
    static InputEvent Up(int id, float x, float y) { return InputEvent::TouchAt(id, InputEvent::TouchUp, {x, y}); }
};

}  // namespace

// Raw input has y pointing up, and angles run from -180 to 180 degrees. (0.1, 0.1) has length
// 0.14, under the dead zone, so it reads as zero. (3, 4) has length 5 and is scaled to (0.6, 0.8):
// squared length 1, angle 53.13.
TEST(VirtualJoystick, DeflectionTable) {
    struct Case {
        glm::vec2 raw;
        float squared, angle;
    } cases[] = {
        {{0.1f, 0.1f}, 0.0f, 0.0f},          // inside the 0.2 dead zone
        {{1.0f, 0.0f}, 1.0f, 0.0f},          // straight right
        {{0.0f, 1.0f}, 1.0f, 90.0f},         // up
        {{-1.0f, 0.0f}, 1.0f, 180.0f},       // left
        {{0.0f, -1.0f}, 1.0f, -90.0f},       // down
        {{0.5f, 0.5f}, 0.5f, 45.0f},         // first quadrant
        {{-0.5f, 0.5f}, 0.5f, 135.0f},       // second
        {{-0.5f, -0.5f}, 0.5f, -135.0f},     // third
        {{0.5f, -0.5f}, 0.5f, -45.0f},       // fourth
        {{3.0f, 4.0f}, 1.0f, 53.130102f},    // held to the unit circle
        {{0.6f, 0.0f}, 0.36f, 0.0f},         // squared, not the length
    };
    VirtualJoystick stick;
    for (const Case& c : cases) {
        stick.SetDeflection(c.raw);
        EXPECT_NEAR(stick.squaredDeflection, c.squared, 1e-5) << c.raw.x << "," << c.raw.y;
        EXPECT_NEAR(stick.angle, c.angle, 1e-3) << c.raw.x << "," << c.raw.y;
        EXPECT_LE(std::abs(stick.position.x), 1.0f);
        EXPECT_LE(std::abs(stick.position.y), 1.0f);
    }
}

TEST(VirtualJoystick, TouchDeflectsWithScreenYUpsideDown) {
    Controls c;
    // A finger exactly on the centre holds the stick without deflecting it, so isHeld can't be
    // derived from the deflection.
    c.Frame({Controls::Down(1, 100, 500)});
    EXPECT_EQ(c.stick->squaredDeflection, 0.0f);
    EXPECT_TRUE(c.stick->isHeld);
    c.Frame({Controls::Move(1, 100, 400)});  // 100 px above the centre
    EXPECT_NEAR(c.stick->angle, 90.0f, 1e-4);
    EXPECT_NEAR(c.stick->squaredDeflection, 1.0f, 1e-5);
    // The offset is (-80, +80) pixels, or (-0.8, -0.8) with y up. Its length of 1.13 is cut to 1
    // while the angle is kept.
    c.Frame({Controls::Move(1, 20, 580)});  // down-left, beyond the rim
    EXPECT_NEAR(c.stick->angle, -135.0f, 1e-3);
    EXPECT_NEAR(c.stick->squaredDeflection, 1.0f, 1e-5);
    c.Frame({Controls::Up(1, 20, 580)});
    EXPECT_EQ(c.stick->squaredDeflection, 0.0f);
    EXPECT_FALSE(c.stick->isHeld);
}

TEST(VirtualJoystick, TapCountGrowsWithinTheResetTimeAndIsWritable) {
    Controls c;
    c.stick->tapResetTime = 0.3f;
    // Each tap takes two frames, which the frame count further down relies on.
    auto tap = [&](int id) {
        c.Frame({Controls::Down(id, 100, 500)});
        c.Frame({Controls::Up(id, 100, 500)});
    };
    tap(1);
    EXPECT_EQ(c.stick->tapCount, 1);
    tap(2);
    EXPECT_EQ(c.stick->tapCount, 2);
    c.stick->tapCount = 1;  // the game writes it back after acting on a double tap
    tap(3);
    EXPECT_EQ(c.stick->tapCount, 2);
    // 0.3 s after the first tap of the series (18 frames) the count falls to 0.
    c.runtime.RunFrames(12);
    // The three taps used 6 frames, so this is frame 18, only 17 after the first press. The next
    // frame is the 18th after it, and 18/60 s is the reset time. Later taps and the write to
    // tapCount don't restart the clock.
    EXPECT_EQ(c.stick->tapCount, 2);
    c.runtime.RunFrames(1);
    EXPECT_EQ(c.stick->tapCount, 0);
    tap(4);
    EXPECT_EQ(c.stick->tapCount, 1);
}

TEST(VirtualJoystick, BoundAxesDriveItAndAFlickCountsAsATap) {
    Controls c;
    c.Frame({InputEvent::Stick(0.0f, 1.0f)});
    EXPECT_NEAR(c.stick->angle, 90.0f, 1e-4);
    EXPECT_EQ(c.stick->tapCount, 1);
    // Returning to the centre ends the first flick, so the next push counts as a second one.
    c.Frame({InputEvent::Stick(0.0f, 0.0f)});
    c.Frame({InputEvent::Stick(-1.0f, 0.0f)});
    EXPECT_EQ(c.stick->tapCount, 2);
    EXPECT_NEAR(c.stick->angle, 180.0f, 1e-4);
}

TEST(VirtualControls, ATouchStaysWithTheControlItBeganOn) {
    Controls c;
    c.Frame({Controls::Down(1, 1050, 550)});  // on the pump button
    EXPECT_TRUE(c.pump->pressed && c.pump->pressedThisFrame);
    c.Frame({Controls::Move(1, 1150, 550)});  // slides onto the spin button
    EXPECT_TRUE(c.pump->pressed);
    EXPECT_FALSE(c.spin->pressed);
    // This point lies inside the stick's region, but the finger began on the pump button, so the
    // stick must not react.
    c.Frame({Controls::Move(1, 100, 450)});  // and onto the stick
    EXPECT_TRUE(c.pump->pressed);
    EXPECT_EQ(c.stick->squaredDeflection, 0.0f);
    c.Frame({Controls::Down(2, 1150, 550)});  // a second finger presses spin
    EXPECT_TRUE(c.spin->pressedThisFrame);
    // The finger lifts far from the pump button and still releases it: the release follows the
    // touch id, not the position.
    c.Frame({Controls::Up(1, 100, 450)});
    EXPECT_TRUE(c.pump->releasedThisFrame);
    EXPECT_FALSE(c.pump->pressed);
    EXPECT_TRUE(c.spin->pressed);
    c.Frame();
    EXPECT_FALSE(c.pump->releasedThisFrame);
}

TEST(VirtualButton, ForceReleaseIsNotAReleaseAndHoldsUntilTheFingerLifts) {
    Controls c;
    c.Frame({Controls::Down(1, 1050, 550)});
    c.Frame();
    // Takes effect at once, with no frame in between.
    c.pump->ForceRelease();
    EXPECT_FALSE(c.pump->pressed);
    EXPECT_FALSE(c.pump->releasedThisFrame);
    c.Frame();
    EXPECT_FALSE(c.pump->pressed) << "the finger still down is ignored";
    EXPECT_FALSE(c.pump->pressedThisFrame);
    // Lifting the ignored finger reports no release, as the press had already been ended, but it
    // makes the button ready for a new press.
    c.Frame({Controls::Up(1, 1050, 550)});
    EXPECT_FALSE(c.pump->releasedThisFrame);
    c.Frame({Controls::Down(2, 1050, 550)});
    EXPECT_TRUE(c.pump->pressedThisFrame) << "a new press works again";

    // The same with the bound key: it must be let go and pressed again.
    c.Frame({Controls::Up(2, 1050, 550)});
    c.Frame({InputEvent::Key("space", true)});
    EXPECT_TRUE(c.pump->pressedThisFrame);
    // The key is still down here, so the next frame must not read it as a fresh press.
    c.pump->ForceRelease();
    c.Frame();
    EXPECT_FALSE(c.pump->pressed);
    c.Frame({InputEvent::Key("space", false)});
    EXPECT_FALSE(c.pump->releasedThisFrame);
    c.Frame({InputEvent::Key("space", true)});
    EXPECT_TRUE(c.pump->pressedThisFrame);
}

TEST(VirtualButton, ADisabledHitAreaOrControlTakesNoTouches) {
    Controls c;
    // A plain Component is enough as the hit area, since the test only switches its enabled state.
    auto* collider = c.runtime.CreateObject("Sprite (pump_button)")->AddComponent<Component>();
    c.pump->hitArea = collider;
    collider->SetEnabled(false);
    c.Frame({Controls::Down(1, 1050, 550)});
    EXPECT_FALSE(c.pump->pressed);
    c.Frame({Controls::Up(1, 1050, 550)});
    collider->SetEnabled(true);
    c.Frame({Controls::Down(2, 1050, 550)});
    EXPECT_TRUE(c.pump->pressed);
    // Disabling a held button drops the press immediately, and the later lift of that finger
    // reports no release.
    c.pump->SetEnabled(false);
    EXPECT_FALSE(c.pump->pressed);
    c.Frame({Controls::Up(2, 1050, 550)});
    EXPECT_FALSE(c.pump->releasedThisFrame);
}

TEST(VirtualControls, AreDrawnThroughTheOverlay) {
    Controls c;
    c.Frame();
    auto& overlay = c.runtime.Service<Overlay>();
    EXPECT_EQ(overlay.Collect().size(), 4u);  // stick ring and knob, two buttons
    // Hiding a control shows in the next Collect without running a frame.
    c.spin->visible = false;
    EXPECT_EQ(overlay.Collect().size(), 3u);
    c.runtime.Destroy(c.pump->gameObject().GetComponent<VirtualButton>() ? &c.pump->gameObject() : nullptr);
    // The count is read only after a frame has followed Destroy. With one button hidden and the
    // other gone, the stick's ring and knob remain.
    c.Frame();
    EXPECT_EQ(overlay.Collect().size(), 2u);
}

TEST(KeyTilt, LeansLikeADeviceAndSettlesToExactlyLevel) {
    KeyTilt tilt;
    tilt.amount = 0.6f;
    tilt.easeSeconds = 0.1f;
    float v = 0.0f;
    // Easing is exponential: six steps of 1/60 s make 0.1 s, which covers 1 - 1/e, or 63%, of the
    // way, about 0.379 of 0.6.
    for (int i = 0; i < 6; ++i) v = tilt.Step(+1, 1.0f / 60.0f);  // 0.1 s: one time constant
    EXPECT_NEAR(v, 0.6f * (1.0f - std::exp(-1.0f)), 1e-3);
    for (int i = 0; i < 60; ++i) v = tilt.Step(+1, 1.0f / 60.0f);
    // Exact equality is deliberate. Pure exponential easing would still be about 0.00001 short
    // after these 66 steps, so Step has to land on its target. The same holds for level and for
    // the negative side below.
    EXPECT_EQ(v, 0.6f);
    float previous = v;
    for (int i = 0; i < 3; ++i) {
        v = tilt.Step(0, 1.0f / 60.0f);
        EXPECT_LT(v, previous);
        previous = v;
    }
    for (int i = 0; i < 120; ++i) v = tilt.Step(0, 1.0f / 60.0f);
    EXPECT_EQ(v, 0.0f);
    for (int i = 0; i < 120; ++i) v = tilt.Step(-1, 1.0f / 60.0f);
    EXPECT_EQ(v, -0.6f);
}
