// The bone sampler that keeps held rotations: every pose it gives is the clip's own, to the bit.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/CurveSampler.h"

using namespace engine;

namespace {

// Samples one set of bone curves twice, through the bone sampler and through the clip, over held,
// turning, smooth and single-key rotations. The poses are compared first by which channels they
// hold and then by the raw bits of their floats, so a zero of the other sign counts as a
// difference and a NaN can equal itself. The sampler is built from a curve set and handed that
// same set again with each time. A last test gives it a set without keys and expects a pose
// without channels.
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

::testing::AssertionResult SamePose(const AnimationClip::Pose& a, const AnimationClip::Pose& b) {
    // Presence is settled before a value is read, which is why the checks below may look at a
    // alone and still dereference b.
    if (a.position.has_value() != b.position.has_value() || a.rotation.has_value() != b.rotation.has_value())
        return ::testing::AssertionFailure() << "different channels";
    if (a.position)
        for (int i = 0; i < 3; ++i)
            if (!SameBits((*a.position)[i], (*b.position)[i]))
                return ::testing::AssertionFailure() << "position[" << i << "] " << (*a.position)[i] << " vs "
                                                     << (*b.position)[i];
    if (a.rotation)
        for (int i = 0; i < 4; ++i)
            if (!SameBits((*a.rotation)[i], (*b.rotation)[i]))
                return ::testing::AssertionFailure() << "rotation[" << i << "] " << (*a.rotation)[i] << " vs "
                                                     << (*b.rotation)[i];
    return ::testing::AssertionSuccess();
}

// The keys hold three angles, while the sampled rotation compared above has four components.
// Position gets no keys here, so it stays out of the pose unless a test adds some.
TransformCurves Rotation(std::vector<VectorKey> keys, CurveInterpolation mode = CurveInterpolation::Linear) {
    TransformCurves c;
    c.rotation.keys = std::move(keys);
    c.rotation.interpolation = mode;
    return c;
}

}  // namespace

TEST(CurveSampler, GivesTheClipsPoseToTheBitBeforeBetweenAndAfterTheKeys) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        TransformCurves curves;
    };
    TransformCurves withPosition = Rotation({{0.0f, {0, 30, 0}}, {1.0f, {0, 30, 0}}});
    // Position moves while the angles stand still, and its last key is at 0.5 where the rotation's
    // is at 1. At 0.75 one channel is past its end and the other still between keys.
    withPosition.position.keys = {{0.0f, {0, 1, 0}}, {0.5f, {2, 1, 0}}};
    std::vector<Case> cases = {
        {"held angles", Rotation({{0.0f, {-7, 0, 12.5f}}, {0.4f, {-7, 0, 12.5f}}, {1.0f, {-7, 0, 12.5f}}})},
        // a + (b - a) * u turns a negative zero into +0 between the keys, but not at them
        {"held angles with a negative zero", Rotation({{0.0f, {-0.0f, 41, -0.0f}}, {1.0f, {-0.0f, 41, -0.0f}}})},
        {"held angles, zeros of both signs",
         Rotation({{0.0f, {-0.0f, -0.0f, 0}}, {0.5f, {0, -0.0f, -0.0f}}, {1.0f, {-0.0f, 0, 0}}})},
        {"held angles with an infinite one", Rotation({{0.0f, {0, 1.0f / 0.0f, 0}}, {1.0f, {0, 1.0f / 0.0f, 0}}})},
        {"held angles on a smooth curve", Rotation({{0.0f, {3, 77, -19}}, {0.3f, {3, 77, -19}}, {1.0f, {3, 77, -19}}},
                                                   CurveInterpolation::Smooth)},
        {"held angles with two keys at one time", Rotation({{0.0f, {5, 5, 5}}, {0.5f, {5, 5, 5}}, {0.5f, {5, 5, 5}},
                                                            {1.0f, {5, 5, 5}}})},
        {"turning angles", Rotation({{0.0f, {0, 0, 0}}, {0.5f, {10, 200, -30}}, {1.0f, {0, 360, 0}}})},
        {"turning angles on a smooth curve",
         Rotation({{0.0f, {0, 0, 0}}, {0.5f, {10, 200, -30}}, {1.0f, {0, 360, 0}}}, CurveInterpolation::Smooth)},
        {"nearly held angles", Rotation({{0.0f, {1, 2, 3}}, {0.5f, {1, 2, 3.0001f}}, {1.0f, {1, 2, 3}}})},
        {"one key", Rotation({{0.25f, {90, 0, 45}}})},
        {"a position beside held angles", withPosition},
    };
    // The last entry is the largest float below 0.5, just short of the middle key, where the
    // fraction between two keys is almost one. NaN compares false with any key time, so it can
    // take another branch than ordinary times do.
    std::vector<float> times = {-1.0f, 0.0f, 0.25f, 0.5f, 1.0f, 2.0f, nan, std::nextafter(0.5f, 0.0f)};
    for (int i = 0; i <= 100; ++i) times.push_back(static_cast<float>(i) * 0.0123f);
    AnimationClip clip;
    for (const auto& c : cases) {
        // One sampler serves the whole list, which jumps back from 2 through NaN to just under 0.5
        // and then to 0. Anything it remembers from one time must not change the pose at the next.
        CurveSampler sampler(c.curves);
        for (float t : times) EXPECT_TRUE(SamePose(sampler.Sample(c.curves, t), clip.Sample(c.curves, t))) << c.what << " at " << t;
    }
}

TEST(CurveSampler, LeavesOutTheChannelsACurveSetLacks) {
    TransformCurves none;
    none.path = "Nothing";
    // A channel without keys has to come back as an empty optional, not as a zero position or an
    // unturned rotation.
    AnimationClip::Pose pose = CurveSampler(none).Sample(none, 0.5f);
    EXPECT_FALSE(pose.position.has_value());
    EXPECT_FALSE(pose.rotation.has_value());
}
