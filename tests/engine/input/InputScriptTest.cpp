// Reading input scripts: every event form, and the errors a script author gets.
#include <gtest/gtest.h>

#include "engine/input/InputBindings.h"
#include "engine/input/InputScript.h"

using namespace engine;

TEST(InputScript, ReadsEveryEventFormWithCommentsAndBlankLines) {
    // Sixteen lines, of which one is only a comment and one is blank, leave 14 events; the indices
    // below count events, not lines.
    const std::string text =
        "# warm-up\n"
        "0.50 press Pump        # a named button\n"
        "\n"
        "1.20 release Pump\n"
        "2.00 tilt -0.40\n"
        "2.10 tilt 0.1 -0.2 -0.9\n"
        "3.00 stick 0.0 1.0\n"
        "4.00 key 1 down\n"
        "4.05 key Left Shift down\n"
        "4.10 key 1 up\n"
        "4.20 pad a down\n"
        "4.30 pad righttrigger 0.75\n"
        "4.40 axis Rotate -0.5\n"
        "5.00 touch 1 down 120 640\n"
        "5.05 touch 1 move 130 600\n"
        "5.10 touch 1 up 120 640";
    InputScriptError error;
    auto script = InputScript::Parse(text, "run.txt", error);
    ASSERT_TRUE(script) << error.Describe();
    ASSERT_EQ(script->events.size(), 14u);
    EXPECT_EQ(script->events[0], (TimedInputEvent{0.5, InputEvent::Press("Pump")}));
    // One number gives the x-only form of tilt, three give a full vector; the two are different
    // events.
    EXPECT_EQ(script->events[2].event, InputEvent::Tilt(-0.4f));
    EXPECT_EQ(script->events[3].event, InputEvent::Tilt(glm::vec3(0.1f, -0.2f, -0.9f)));
    EXPECT_EQ(script->events[4].event, InputEvent::Stick(0.0f, 1.0f));
    // A key name may contain spaces, so the last word is the state and everything before it the
    // name. Case is folded: "Left Shift" reads as "left shift".
    EXPECT_EQ(script->events[6].event, InputEvent::Key("left shift", true));
    EXPECT_EQ(script->events[8].event, InputEvent::PadButton("a", true));
    EXPECT_EQ(script->events[9].event, InputEvent::PadAxis("righttrigger", 0.75f));
    EXPECT_EQ(script->events[10].event, InputEvent::SetAxis("Rotate", -0.5f));
    EXPECT_EQ(script->events[12].event, InputEvent::TouchAt(1, InputEvent::TouchMove, {130.0f, 600.0f}));
    EXPECT_DOUBLE_EQ(script->events[13].time, 5.1);
}

// Recordings depend on this round trip. Values such as 1/3 need up to nine significant digits to
// come back as the same float, and the two "back" events at 0.1 must keep their order or the
// button would end up held. "360" checks that an axis name made of digits stays a name.
TEST(InputScript, FormattedEventsReadBackExactly) {
    std::vector<TimedInputEvent> events = {
        {0.0, InputEvent::Press("Pump")},
        {0.016667, InputEvent::Tilt(0.123456789f)},
        {0.033333, InputEvent::Tilt(glm::vec3(1.0f / 3.0f, -0.25f, -0.97f))},
        {0.05, InputEvent::Stick(-0.70710677f, 0.70710677f)},
        {0.066667, InputEvent::Key("left shift", true)},
        {0.1, InputEvent::PadButton("back", true)},
        {0.1, InputEvent::PadButton("back", false)},
        {0.2, InputEvent::PadAxis("leftx", -0.33333334f)},
        {0.3, InputEvent::SetAxis("360", 1.0f)},
        {0.4, InputEvent::TouchAt(3, InputEvent::TouchCancel, {640.25f, 359.75f})},
        {0.5, InputEvent::Release("Pump")},
    };
    InputScriptError error;
    auto back = InputScript::Parse(InputScript::Format(events), "rec.txt", error);
    ASSERT_TRUE(back) << error.Describe();
    EXPECT_EQ(back->events, events);
}

// `says` is only a fragment of the message. Some neighbours differ in the reason alone: 1e38 fits
// a float and fails the range, 1e39 does not fit and is no number; 4.4e68 fits a double and is too
// late, 1e400 does not fit and is no time.
TEST(InputScript, MalformedLinesAreReportedWithTheirLineNumber) {
    struct Case {
        const char* line;
        const char* says;
    } cases[] = {
        {"abc press Pump", "\"abc\" is not a time"},
        {"1.0", "no event"},
        {"1.0 jump", "unknown event \"jump\""},
        {"4.4e68 press Pump", "later than a script can run"},
        {"1.0 press", "takes a button name"},
        {"1.0 tilt", "takes x, or x y z"},
        {"1.0 tilt 0.2 0.1", "takes x, or x y z"},
        {"1.0 tilt left", "\"left\" is not a number"},
        {"1.0 stick 2 0", "within -1 and 1"},
        {"1.0 tilt 1e20", "tilt must be within -1 and 1"},
        {"1.0 tilt 1e38", "tilt must be within -1 and 1"},
        {"1.0 tilt -1.01", "tilt must be within -1 and 1"},
        {"1.0 tilt 0 0 -3", "tilt must be within -1 and 1"},
        {"1.0 tilt nan", "\"nan\" is not a number"},
        {"1.0 tilt 1e39", "\"1e39\" is not a number"},
        {"1.0 axis Rotate 2", "axis value must be within -1 and 1"},
        {"1.0 pad leftx -1.5", "within -1 and 1"},
        {"1.0 touch 1 down 1e9 2", "touch position must be within"},
        {"inf press Pump", "\"inf\" is not a time"},
        {"1e400 press Pump", "is not a time"},
        {"1.0 stick 0.5", "takes x and y"},
        {"1.0 key 1 sideways", "must end in down or up"},
        {"1.0 key nosuchkey down", "is not a key name"},
        {"1.0 pad turbo down", "not a gamepad button or axis"},
        {"1.0 touch x down 1 2", "not a whole number"},
        {"1.0 touch 1 tap 1 2", "not down, move, up or cancel"},
        {"1.0 touch 1 down 1", "takes an id"},
        {"-1 press Pump", "before the start"},
        {"0.5 press Pump", "earlier than the line before"},
    };
    for (const Case& c : cases) {
        // The line under test is always the third, so the expected number also proves that comment
        // lines are counted. The event at 0.9 before it is what makes 0.5 too early while letting
        // the 1.0 cases reach their own error.
        std::string text = "# header\n0.9 press Pump\n" + std::string(c.line) + "\n2.0 release Pump\n";
        InputScriptError error;
        EXPECT_FALSE(InputScript::Parse(text, "bad.txt", error)) << c.line;
        EXPECT_EQ(error.line, 3) << c.line;
        EXPECT_NE(error.message.find(c.says), std::string::npos) << c.line << " -> " << error.message;
        // With position 0, rfind can match only at the very start, so this is a starts-with test.
        EXPECT_EQ(error.Describe().rfind("bad.txt:3: ", 0), 0u) << error.Describe();
    }
}

TEST(InputScript, TheEdgesOfEveryRangeAreAccepted) {
    InputScriptError error;
    // Both ends of each range belong to it. All six events share time 0, which also shows that
    // equal times are in order; only an earlier one is refused.
    auto script = InputScript::Parse("0 tilt -1\n0 tilt 1 -1 1\n0 axis Rotate -1\n0 stick 1 -1\n0 pad leftx 1\n"
                                     "0 touch 0 down -1000000 1000000\n",
                                     "edges.txt", error);
    ASSERT_TRUE(script) << error.Describe();
    EXPECT_EQ(script->events.size(), 6u);
}

TEST(InputScript, LoadingRefusesAFolderOrAnythingButAFileAndNamesIt) {
    const std::string folder = ::testing::TempDir();
    // /dev/zero never reaches an end, so a loader that simply read until the end would not return.
    // It has to be refused for what it is.
    for (const std::string& path : {folder, std::string("/dev/zero")}) {
        InputScriptError error;
        EXPECT_FALSE(InputScript::Load(path, error)) << path;
        // No line is to blame here, so the path itself is what the author gets to go on.
        EXPECT_EQ(error.file, path);
        EXPECT_NE(error.Describe().find("cannot read the input script"), std::string::npos) << error.Describe();
    }
}

TEST(InputScript, ButtonsAndAxesMustExistInTheBindings) {
    std::string why;
    auto bindings = InputBindings::Parse(R"({"buttons": {"Pump": {"keys": "space"}}, "axes": {"Rotate": {}}})", why);
    ASSERT_TRUE(bindings) << why;
    InputScriptError error;
    // Parse is not given the bindings, so the misspelt "Pmup" passes as a well-formed name; only
    // Check, which has them, can refuse it.
    auto script = InputScript::Parse("0 press Pump\n0 axis Rotate 1\n1 press Pmup\n", "s.txt", error);
    ASSERT_TRUE(script);
    EXPECT_FALSE(script->Check(*bindings, "s.txt", error));
    EXPECT_EQ(error.line, 3);
    EXPECT_NE(error.message.find("no button called \"Pmup\""), std::string::npos);
}

TEST(InputBindings, RejectsUnknownKeysAndPadControls) {
    std::string why;
    EXPECT_FALSE(InputBindings::Parse(R"({"buttons": {"Pump": {"keys": ["spcae"]}}})", why));
    // The message must quote the wrong word, as the author has to find it in the file.
    EXPECT_NE(why.find("spcae"), std::string::npos);
    EXPECT_FALSE(InputBindings::Parse(R"({"axes": {"Rotate": {"pad": "leftz"}}})", why));
    EXPECT_NE(why.find("leftz"), std::string::npos);
    EXPECT_FALSE(InputBindings::Parse("{ not json", why));
}

TEST(InputBindings, TheGamesConfigurationLoads) {
    std::string why;
    auto b = InputBindings::Load(std::string(DIRTLINE_SOURCE_DIR) + "/content/input.json", why);
    ASSERT_TRUE(b) << why;
    // An unbound button does not stop a run: it reads as not pressed and logs a warning. Checking
    // the names here makes a missing one a failing test instead.
    for (const char* button : {"Pump", "Restart", "JoypadTrickModifier"}) EXPECT_TRUE(b->HasButton(button)) << button;
    for (const char* axis : {"Rotate", "360", "TrickHorizontal", "TrickVertical"}) EXPECT_TRUE(b->HasAxis(axis)) << axis;
}
