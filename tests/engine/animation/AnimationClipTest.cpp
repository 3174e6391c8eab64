// Clip curves, wrap modes and the JSON clip format.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationClipLoader.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Works upward from a single curve to clips on disk: evaluating keys, sampling a clip and wrapping
// its play time, then parsing JSON and loading a folder. The curve and clip tests build their data
// in memory, so they don't depend on the loader. The loader tests then check what parsing adds to
// the raw text, such as sorted keys and a derived length, and the reason given when a clip is
// refused.
VectorCurve Curve(std::initializer_list<VectorKey> keys, CurveInterpolation mode = CurveInterpolation::Linear) {
    VectorCurve c;
    c.keys = keys;
    c.interpolation = mode;
    return c;
}

}  // namespace

TEST(AnimationCurve, LinearCurveHitsKeysAndInterpolatesBetweenThem) {
    // The keys are unevenly spaced, so the blend has to use the time between neighbours. At t = 2,
    // halfway from 1 to 3, x is (10 + 0) / 2 = 5 and y is (-2 + 2) / 2 = 0. Times before the first
    // key or after the last hold that key's value.
    VectorCurve c = Curve({{0.0f, {0, 0, 0}}, {1.0f, {10, -2, 4}}, {3.0f, {0, 2, 4}}});
    struct Case {
        float t;
        glm::vec3 expected;
    } cases[] = {
        {-1.0f, {0, 0, 0}}, {0.0f, {0, 0, 0}}, {0.25f, {2.5f, -0.5f, 1}}, {1.0f, {10, -2, 4}},
        {2.0f, {5, 0, 4}},  {3.0f, {0, 2, 4}}, {9.0f, {0, 2, 4}},
    };
    for (const auto& k : cases) {
        glm::vec3 v = c.Evaluate(k.t);
        EXPECT_NEAR(v.x, k.expected.x, 1e-5f) << "t=" << k.t;
        EXPECT_NEAR(v.y, k.expected.y, 1e-5f) << "t=" << k.t;
        EXPECT_NEAR(v.z, k.expected.z, 1e-5f) << "t=" << k.t;
    }
}

TEST(AnimationCurve, SmoothCurvePassesThroughKeysFlatAtTheEnds) {
    VectorCurve c = Curve({{0.0f, {0, 0, 0}}, {1.0f, {10, 0, 0}}, {2.0f, {20, 0, 0}}}, CurveInterpolation::Smooth);
    EXPECT_NEAR(c.Evaluate(1.0f).x, 10.0f, 1e-5f);
    EXPECT_NEAR(c.Evaluate(2.0f).x, 20.0f, 1e-5f);
    // Flat at the first key: the first small step moves less than a straight line would.
    EXPECT_LT(c.Evaluate(0.1f).x, 1.0f);
    EXPECT_GT(c.Evaluate(0.1f).x, 0.0f);
    // Through the middle key at the neighbours' slope (10 per second), so no overshoot.
    EXPECT_NEAR(c.Evaluate(1.01f).x - c.Evaluate(0.99f).x, 0.2f, 5e-3f);
    // Starts below the curve's first value of 0, so the first comparison passes. From then on x
    // may never fall, which catches a spline that swings past a key.
    float last = -1.0f;
    for (float t = 0.0f; t <= 2.0f; t += 0.05f) {
        float x = c.Evaluate(t).x;
        EXPECT_GE(x, last) << "t=" << t;
        last = x;
    }
}

TEST(AnimationClip, RotationKeysTurnPerAngleSoAKeyOf360IsAWholeTurn) {
    AnimationClip clip;
    clip.length = 1.0f;
    TransformCurves tc;
    tc.path = "Bars";
    // 0 and 360 degrees are the same orientation, so blending between the two end rotations would
    // not move at all. The angles themselves must be interpolated before a rotation is made: 0.25
    // s gives 90 degrees.
    tc.rotation = Curve({{0.0f, {0, 0, 0}}, {1.0f, {0, 360, 0}}});
    clip.curves.push_back(tc);
    // Dereferencing rotation relies on this curve having rotation keys. A channel without keys
    // comes back empty, as the position check at the end shows.
    auto at = [&](float t) { return *clip.Sample(clip.curves[0], t).rotation * glm::vec3(1, 0, 0); };
    glm::vec3 quarter = at(0.25f), half = at(0.5f), end = at(1.0f);
    EXPECT_NEAR(quarter.z, -1.0f, 1e-5f);  // 90 degrees about y takes +x to -z
    EXPECT_NEAR(half.x, -1.0f, 1e-5f);
    EXPECT_NEAR(end.x, 1.0f, 1e-5f);
    EXPECT_FALSE(clip.Sample(clip.curves[0], 0.5f).position.has_value());
}

TEST(AnimationClip, WrapModesMapPlayTimeIntoTheClip) {
    // With a length of 2, Loop takes 6.25 to 6.25 - 3 * 2 = 0.25 and brings -0.5 up to 1.5.
    // PingPong repeats every 4 seconds: 2.5 is on the way back at 4 - 2.5 = 1.5, and 4.5 is 0.5
    // into the next round.
    AnimationClip clip;
    clip.length = 2.0f;
    struct Case {
        WrapMode mode;
        float time, expected;
    } cases[] = {
        {WrapMode::Once, 2.5f, 2.0f},        {WrapMode::Once, -1.0f, 0.0f},    {WrapMode::ClampForever, 7.0f, 2.0f},
        {WrapMode::ClampForever, 1.5f, 1.5f}, {WrapMode::Loop, 2.5f, 0.5f},      {WrapMode::Loop, 6.25f, 0.25f},
        {WrapMode::Loop, -0.5f, 1.5f},        {WrapMode::PingPong, 2.5f, 1.5f}, {WrapMode::PingPong, 4.5f, 0.5f},
        {WrapMode::PingPong, 1.0f, 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(clip.WrapTime(c.time, c.mode), c.expected, 1e-5f)
            << WrapModeName(c.mode) << " at " << c.time;
}

TEST(AnimationClipLoader, ReadsEveryFieldOfAClip) {
    std::string error;
    // The rotation keys and the events are written in reverse time order and no length is given,
    // so the loader has to sort both and work out the length itself.
    auto clip = AnimationClipLoader::Parse(R"({
        "name": "pedal", "frameRate": 24, "wrapMode": "pingPong",
        "curves": [ { "path": "Bike/Cranks", "interpolation": "smooth",
                      "rotation": [[0.5, 0, 0, -180], [0, 0, 0, 0]] },
                    { "path": "", "position": [[0, 1, 2, 3]] } ],
        "events": [ { "time": 0.25, "function": "Pedal", "int": 2 }, { "time": 0.1, "function": "Kick" } ] })",
                                           &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name, "pedal");
    EXPECT_FLOAT_EQ(clip->length, 0.5f);  // taken from the last key
    EXPECT_FLOAT_EQ(clip->frameRate, 24.0f);
    EXPECT_EQ(clip->wrapMode, WrapMode::PingPong);
    ASSERT_EQ(clip->curves.size(), 2u);
    const auto* cranks = clip->FindCurves("Bike/Cranks");
    ASSERT_TRUE(cranks);
    EXPECT_EQ(cranks->rotation.interpolation, CurveInterpolation::Smooth);
    EXPECT_FLOAT_EQ(cranks->rotation.keys.front().time, 0.0f);  // keys put in time order
    // This key stands first in the JSON, but its time of 0.5 puts it last.
    EXPECT_FLOAT_EQ(cranks->rotation.keys.back().value.z, -180.0f);
    ASSERT_EQ(clip->events.size(), 2u);
    // Kick at 0.1 moves ahead of Pedal at 0.25, although it is written second.
    EXPECT_EQ(clip->events[0].functionName, "Kick");
    EXPECT_EQ(std::get<int>(clip->events[1].argument), 2);
}

TEST(AnimationClipLoader, RejectsBadClipsWithAReason) {
    // reason is a fragment that must appear somewhere in the error, so messages can be reworded as
    // long as they keep it. The "no length" case has a single key at time 0, which leaves no
    // positive length to derive.
    struct Case {
        const char* json;
        const char* reason;
    } cases[] = {
        {R"({"length": 1})", "name"},
        {R"({"name": "a", "length": 1, "wrapMode": "sometimes"})", "wrapMode"},
        {R"({"name": "a", "curves": [{"path": "x", "position": [[0, 1, 2]]}]})", "[time, x, y, z]"},
        {R"({"name": "a", "curves": [{"path": "x", "position": [[-1, 1, 2, 3]]}]})", "negative"},
        {R"({"name": "a", "curves": [{"path": "x", "position": [[0, 1, 2, 3]]}]})", "no length"},
        {R"({"name": "a", "length": 1, "events": [{"time": 2, "function": "F"}]})", "outside"},
        {R"({"name": "a", "length": 1, "curves": [{"path": "x"}, {"path": "x"}]})", "repeats"},
        {R"({"name": "a", "length": 1,)", "parse"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(AnimationClipLoader::Parse(c.json, &error)) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " gave: " << error;
    }
}

TEST(AnimationClipLoader, FolderLoadsGoodClipsInNameOrderAndLogsBadOnes) {
    // The process id keeps test runs at the same time out of each other's folders.
    auto dir = std::filesystem::temp_directory_path() / ("dirtline-clips-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // b.json is written before a.json, so creation order differs from the name order expected
    // below.
    std::ofstream(dir / "b.json") << R"({"name": "second", "length": 1})";
    std::ofstream(dir / "a.json") << R"({"name": "first", "length": 2})";
    std::ofstream(dir / "broken.json") << R"({"name": )";
    std::ofstream(dir / "notes.txt") << "not a clip";
    LogCapture log;
    // The echo setting is static, so it is turned back on after the load or later tests would run
    // without it.
    Log::SetEchoToStderr(false);
    auto clips = AnimationClipLoader::LoadFolder(dir.string());
    Log::SetEchoToStderr(true);
    // Four files give two clips: broken.json is logged as an error and left out, and notes.txt
    // adds no clip.
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0]->name, "first");
    EXPECT_EQ(clips[1]->name, "second");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken.json"));
    std::filesystem::remove_all(dir);
}
