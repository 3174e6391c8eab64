// The input service in a running headless runtime: scripts land on the frames their times fall
// on, edges last one frame, bindings drive named buttons and axes, recordings replay exactly.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptInputSource.h"

using namespace engine;

namespace {

// "keys" takes a list or a single string; both forms are used here. Scale 2 and offset -1 stretch
// a trigger's 0 to 1 onto -1 to 1: half pressed is 0.5 * 2 - 1 = 0.
InputBindings TestBindings() {
    std::string why;
    auto b = InputBindings::Parse(R"({
        "buttons": {"Pump": {"keys": ["space"], "pad": ["a"]}, "Restart": {"keys": "r"}},
        "axes": {"Rotate": {"pad": "leftx", "deadZone": 0.15},
                 "360": {"pad": "righttrigger", "scale": 2, "offset": -1},
                 "TrickHorizontal": {"negative": "j", "positive": "l"}}
    })",
                                  why);
    EXPECT_TRUE(b) << why;
    return *b;
}

InputScript Script(const std::string& text) {
    InputScriptError error;
    auto s = InputScript::Parse(text, "test", error);
    EXPECT_TRUE(s) << error.Describe();
    // EXPECT does not stop, so a script that failed to parse becomes an empty one instead of being
    // dereferenced.
    return s ? *s : InputScript{};
}

// Built by hand in each test, not a gtest fixture. `input` refers to a service of `runtime`, so
// `runtime` has to be declared first. The script source is added before any frame runs, which lets
// events at time 0 land on frame 1.
struct Fixture {
    Runtime runtime;
    InputSystem& input = runtime.Service<InputSystem>();
    explicit Fixture(const std::string& script = {}) {
        input.bindings = TestBindings();
        if (!script.empty()) input.AddSource(std::make_unique<ScriptInputSource>(Script(script)));
    }
};

}  // namespace

TEST(InputSystem, ScriptEdgesLandOnExactlyTheFramesTheirTimesFallOn) {
    // Frame n (1-based) starts at (n - 1) / 60 s: 0.50 is frame 31, 1.20 is frame 73.
    Fixture f("0.50 press Pump\n1.20 release Pump\n");
    std::vector<int> downs, ups, held;
    for (int n = 1; n <= 90; ++n) {
        // 1/60 has no exact binary form, so an event time right on the start of a frame must not
        // slip to the frame beside it.
        f.runtime.Frame(1.0 / 60.0);
        if (Input::GetButtonDown("Pump")) downs.push_back(n);
        if (Input::GetButtonUp("Pump")) ups.push_back(n);
        if (Input::GetButton("Pump")) held.push_back(n);
    }
    EXPECT_EQ(downs, std::vector<int>{31});
    EXPECT_EQ(ups, std::vector<int>{73});
    ASSERT_FALSE(held.empty());
    EXPECT_EQ(held.front(), 31);
    // On the release frame the button no longer counts as held: frame 73 has the up edge and 72 is
    // the last held one.
    EXPECT_EQ(held.back(), 72);
}

// Code that looks at the input once a frame would miss a tap that began and ended between two
// looks, so the release waits for the next frame. A touch behaves the same and stays listed
// through its Ended frame.
TEST(InputSystem, APressAndReleaseInOneFrameAreSpreadOverTwo) {
    Fixture f("0 key x down\n0 key x up\n0 touch 4 down 10 10\n0 touch 4 up 10 10\n");
    f.runtime.Frame(1.0 / 60.0);
    EXPECT_TRUE(Input::GetKeyDown("x"));
    EXPECT_TRUE(Input::GetKey("x"));
    EXPECT_FALSE(Input::GetKeyUp("x"));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Began);
    f.runtime.Frame(1.0 / 60.0);
    EXPECT_TRUE(Input::GetKeyUp("x"));
    EXPECT_FALSE(Input::GetKey("x"));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touches()[0].phase, TouchPhase::Ended);
    f.runtime.Frame(1.0 / 60.0);
    EXPECT_FALSE(Input::GetKeyUp("x"));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(InputSystem, TouchPhasesAndDeltas) {
    // The five frames start at 0, 0.0167, 0.0333, 0.05 and 0.0667. The touch ends in the fourth,
    // so the fifth adds nothing and four entries are expected.
    Fixture f("0 touch 1 down 100 100\n0.02 touch 1 move 110 90\n0.02 touch 1 move 120 80\n0.05 touch 1 up 125 80\n");
    std::vector<std::pair<TouchPhase, glm::vec2>> seen;
    for (int n = 0; n < 5; ++n) {
        f.runtime.Frame(1.0 / 60.0);
        for (const Touch& t : Input::touches()) seen.emplace_back(t.phase, t.deltaPosition);
    }
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].first, TouchPhase::Began);
    EXPECT_EQ(seen[1].first, TouchPhase::Stationary);  // frame 2 starts at 0.0167, before the move
    EXPECT_EQ(seen[2].first, TouchPhase::Moved);       // both moves of frame 3 add up
    // From (100, 100) to (120, 80), measured from the previous frame and not from the last move
    // event.
    EXPECT_EQ(seen[2].second, glm::vec2(20.0f, -20.0f));
    EXPECT_EQ(seen[3].first, TouchPhase::Ended);
    // The up event carries a position of its own, so the last 5 units of movement from x = 120 to
    // 125 are not lost.
    EXPECT_EQ(seen[3].second, glm::vec2(5.0f, 0.0f));
}

TEST(InputSystem, BindingsDriveButtonsAxesAndTheBackKey) {
    Fixture f;
    f.runtime.Frame(1.0 / 60.0);
    EXPECT_EQ(Input::GetAxis("360"), 0.0f) << "an untouched trigger reports nothing";

    // Injected events wait for the next Frame, so these four all take effect together.
    f.input.Inject(InputEvent::Key("space", true));
    f.input.Inject(InputEvent::PadAxis("leftx", 0.1f));  // inside the dead zone
    f.input.Inject(InputEvent::PadAxis("righttrigger", 0.0f));
    f.input.Inject(InputEvent::Key("l", true));
    f.runtime.Frame(1.0 / 60.0);
    EXPECT_TRUE(Input::GetButtonDown("Pump"));
    EXPECT_EQ(Input::GetAxis("Rotate"), 0.0f);
    // 0 * 2 - 1 = -1. Without the distinction from the untouched case above, a player with no
    // gamepad would have this axis stuck at -1.
    EXPECT_EQ(Input::GetAxis("360"), -1.0f) << "a released trigger maps to -1 once it has reported";
    EXPECT_EQ(Input::GetAxis("TrickHorizontal"), 1.0f);

    // The pad's A holds Pump while the key lets go: no release edge.
    f.input.Inject(InputEvent::PadButton("a", true));
    f.input.Inject(InputEvent::Key("space", false));
    f.input.Inject(InputEvent::PadAxis("leftx", -0.6f));
    f.input.Inject(InputEvent::PadAxis("righttrigger", 1.0f));
    f.input.Inject(InputEvent::Key("j", true));
    f.runtime.Frame(1.0 / 60.0);
    EXPECT_TRUE(Input::GetButton("Pump"));
    EXPECT_FALSE(Input::GetButtonUp("Pump"));
    // Outside the dead zone the value passes unchanged; it is not stretched to (0.6 - 0.15) / 0.85
    // = 0.53.
    EXPECT_FLOAT_EQ(Input::GetAxis("Rotate"), -0.6f);
    EXPECT_EQ(Input::GetAxis("360"), 1.0f);
    // "l" is still down from the frame before, so the two sides add up to 1 - 1 = 0.
    EXPECT_EQ(Input::GetAxis("TrickHorizontal"), 0.0f) << "opposite keys cancel";

    f.input.Inject(InputEvent::PadButton("back", true));
    f.runtime.Frame(1.0 / 60.0);
    // No key was injected: the pad's back button shows up as the escape key, so code watching that
    // key serves both.
    EXPECT_TRUE(Input::GetKeyDown("escape"));
    EXPECT_TRUE(Input::frame().backDown);
    f.input.Inject(InputEvent::PadButton("back", false));
    f.runtime.Frame(1.0 / 60.0);
    // The capital E is deliberate: key names are looked up without regard to case.
    EXPECT_TRUE(Input::GetKeyUp("Escape"));
    EXPECT_TRUE(Input::backKeyUp());

    // B is a back key too, and the frame names the pad's buttons (not its axes).
    f.input.Inject(InputEvent::PadButton("b", true));
    f.input.Inject(InputEvent::PadButton("dpup", true));
    f.runtime.Frame(1.0 / 60.0);
    EXPECT_TRUE(Input::frame().backDown);
    EXPECT_TRUE(Input::frame().padDown.count("dpup"));
    EXPECT_TRUE(Input::frame().pad.count("a")) << "held since the start";
    EXPECT_FALSE(Input::frame().padDown.count("a"));
    // The trigger still stands at 1.0 from earlier, yet even fully pressed it is not listed as a
    // button.
    EXPECT_FALSE(Input::frame().pad.count("righttrigger"));
    f.input.Inject(InputEvent::PadButton("b", false));
    f.input.Inject(InputEvent::PadButton("dpup", false));
    f.runtime.Frame(1.0 / 60.0);
    EXPECT_TRUE(Input::backKeyUp());
    EXPECT_TRUE(Input::frame().padUp.count("dpup"));
    EXPECT_FALSE(Input::frame().pad.count("dpup"));
}

TEST(InputSystem, TiltAndStickHoldUntilTheNextEvent) {
    Fixture f("0 tilt -0.4\n0 stick 0 1\n0.1 tilt 0.1 -0.2 -0.95\n0.2 tilt 0.3\n");
    f.runtime.Frame(1.0 / 60.0);
    EXPECT_EQ(Input::acceleration(), glm::vec3(-0.4f, 0.0f, 0.0f));
    // TestBindings has no TrickVertical, so this value comes from the stick event and not from a
    // binding.
    EXPECT_EQ(Input::GetAxis("TrickVertical"), 1.0f);
    // Six frames have now run and the sixth starts at 5/60 = 0.083, before the tilt at 0.1. The
    // seventh starts on 0.1, and the thirteenth on 0.2.
    f.runtime.RunFrames(5);
    EXPECT_EQ(Input::acceleration(), glm::vec3(-0.4f, 0.0f, 0.0f));
    EXPECT_EQ(Input::GetAxis("TrickVertical"), 1.0f);
    f.runtime.RunFrames(1);
    EXPECT_EQ(Input::acceleration(), glm::vec3(0.1f, -0.2f, -0.95f));
    f.runtime.RunFrames(6);
    EXPECT_EQ(Input::acceleration(), glm::vec3(0.3f, -0.2f, -0.95f)) << "tilt x keeps y and z";
}

TEST(InputSystem, UnknownButtonNamesAreLoggedOnce) {
    Fixture f;
    f.runtime.Frame(1.0 / 60.0);
    // Created after the first frame, so only warnings from the lookups below are counted.
    LogCapture log;
    EXPECT_FALSE(Input::GetButton("NoSuchButtonAnywhere"));
    EXPECT_FALSE(Input::GetButtonDown("NoSuchButtonAnywhere"));
    // Two different calls share one warning; code that asks every frame would otherwise flood the
    // log.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "NoSuchButtonAnywhere"));
}

TEST(InputSystem, ARecordingReplaysToIdenticalFrames) {
    // The process id keeps test processes running side by side from writing to the same file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("dirtline-input-recording-" + std::to_string(::getpid()) + ".txt")).string();
    const std::string script =
        "0.00 tilt -0.25\n0.10 press Pump\n0.10 key 1 down\n0.20 touch 0 down 300 400\n"
        "0.25 touch 0 move 310.5 390.25\n0.30 stick 0.7 -0.7\n0.33 key 1 up\n0.40 release Pump\n"
        "0.45 pad a down\n0.45 pad a up\n0.50 pad leftx -0.8\n0.55 touch 0 up 320 380\n"
        "0.60 tilt 0.1 0.2 -0.9\n";
    std::vector<InputFrame> original, replayed;
    {
        // The block ends this runtime before the replay creates its own.
        Fixture f(script);
        // Device-style events injected between frames are recorded too.
        f.input.StartRecording(path);
        for (int n = 0; n < 50; ++n) {
            // Injected before frame index 7 and released before index 20, so the key is held in
            // indices 7 to 19.
            if (n == 7) f.input.Inject(InputEvent::Key("left shift", true));
            if (n == 20) f.input.Inject(InputEvent::Key("left shift", false));
            f.runtime.Frame(1.0 / 60.0);
            original.push_back(f.input.frame());
        }
        std::string error;
        ASSERT_TRUE(f.input.SaveRecording(&error)) << error;
    }
    {
        InputScriptError error;
        auto recording = InputScript::Load(path, error);
        ASSERT_TRUE(recording) << error.Describe();
        Fixture f;
        // Only the recording drives this run, so the injected shift key must have come through the
        // file as well.
        f.input.AddSource(std::make_unique<ScriptInputSource>(*recording));
        for (int n = 0; n < 50; ++n) {
            f.runtime.Frame(1.0 / 60.0);
            replayed.push_back(f.input.frame());
        }
    }
    // Removed before the comparisons, since a failing ASSERT would leave the test with the file
    // still there.
    std::remove(path.c_str());
    ASSERT_EQ(original.size(), replayed.size());
    for (size_t i = 0; i < original.size(); ++i)
        ASSERT_EQ(original[i], replayed[i]) << "frame " << i + 1 << "\n  was " << original[i].Describe() << "\n  now "
                                            << replayed[i].Describe();
    EXPECT_TRUE(original[10].keys.count("left shift"));
    // Index 27 starts at 27/60 = 0.45, after the scripted Pump was let go at 0.40, so only the pad
    // can be holding it.
    EXPECT_TRUE(original[27].buttons.count("Pump")) << "pad a held for one frame";
}
