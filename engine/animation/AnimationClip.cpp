/*
 * Turns the keyed curves of a clip into local poses at a given time. Finish puts the keys in time
 * order, and the binary search in Evaluate relies on that order, so Finish has to run once the
 * keys are filled in and before anything is sampled. A player folds its unbounded play time into
 * the clip with WrapTime and hands the result to Sample.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

std::optional<WrapMode> ParseWrapMode(std::string_view text) {
    // "clamp" is a second spelling of once, so writing the mode back with WrapModeName gives
    // "once".
    if (text == "once" || text == "clamp") return WrapMode::Once;
    if (text == "loop") return WrapMode::Loop;
    if (text == "pingPong") return WrapMode::PingPong;
    if (text == "clampForever") return WrapMode::ClampForever;
    if (text == "default") return WrapMode::Default;
    return std::nullopt;
}

const char* WrapModeName(WrapMode mode) {
    switch (mode) {
        case WrapMode::Default: return "default";
        case WrapMode::Once: return "once";
        case WrapMode::Loop: return "loop";
        case WrapMode::PingPong: return "pingPong";
        case WrapMode::ClampForever: return "clampForever";
    }
    return "default";
}

namespace {

// Tangent of key i for the smooth curve: the slope between its neighbours, flat at the ends.
glm::vec3 Tangent(const std::vector<VectorKey>& k, size_t i) {
    if (i == 0 || i + 1 >= k.size()) return glm::vec3(0.0f);
    float span = k[i + 1].time - k[i - 1].time;
    // Neighbours that share one time would make the slope a division by zero.
    if (span <= 0.0f) return glm::vec3(0.0f);
    return (k[i + 1].value - k[i - 1].value) / span;
}

}  // namespace

glm::vec3 VectorCurve::Evaluate(float time) const {
    if (keys.empty()) return glm::vec3(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than time; the key before it starts the segment. With keys at 0,
    // 1, 1 and 2, time 1 gives i1 = 3 and i0 = 2, so the later of the two equal keys wins and the
    // value jumps there.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const VectorKey& k) { return t < k.time; });
    size_t i1 = static_cast<size_t>(next - keys.begin());
    size_t i0 = i1 - 1;
    const VectorKey& a = keys[i0];
    const VectorKey& b = keys[i1];
    float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    float u = (time - a.time) / span;
    if (interpolation == CurveInterpolation::Linear) return a.value + (b.value - a.value) * u;
    // Cubic Hermite with the neighbour slopes as tangents.
    float u2 = u * u, u3 = u2 * u;
    // The tangents are slopes per second while u runs from 0 to 1, hence the factor span on h10
    // and h11. At u = 0.5 the weights are 0.5, 0.125, 0.5 and -0.125.
    float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
    return h00 * a.value + h10 * span * Tangent(keys, i0) + h01 * b.value + h11 * span * Tangent(keys, i1);
}

float AnimationClip::WrapTime(float time, WrapMode mode) const {
    if (length <= 0.0f) return 0.0f;
    switch (mode) {
        case WrapMode::Loop: return Mathf::Repeat(time, length);
        case WrapMode::PingPong: {
            // One cycle is there and back: with length 2, time 3 stays 3 within the cycle of 4 and
            // mirrors to 1.
            float t = Mathf::Repeat(time, 2.0f * length);
            return t > length ? 2.0f * length - t : t;
        }
        case WrapMode::Default:
        case WrapMode::Once:
        case WrapMode::ClampForever: return Mathf::Clamp(time, 0.0f, length);
    }
    return Mathf::Clamp(time, 0.0f, length);
}

AnimationClip::Pose AnimationClip::Sample(const TransformCurves& c, float time) const {
    Pose pose;
    // A curve without keys leaves its part of the pose unset, which differs from a pose of zero.
    if (!c.position.empty()) pose.position = c.position.Evaluate(time);
    if (!c.rotation.empty()) pose.rotation = EulerToQuat(c.rotation.Evaluate(time));
    return pose;
}

const TransformCurves* AnimationClip::FindCurves(std::string_view path) const {
    for (const auto& c : curves)
        if (c.path == path) return &c;
    return nullptr;
}

void AnimationClip::Finish() {
    auto byTime = [](const VectorKey& a, const VectorKey& b) { return a.time < b.time; };
    float last = 0.0f;
    for (auto& c : curves) {
        // A stable sort keeps keys of equal time in the order given, which decides the values on
        // either side of a jump.
        std::stable_sort(c.position.keys.begin(), c.position.keys.end(), byTime);
        std::stable_sort(c.rotation.keys.begin(), c.rotation.keys.end(), byTime);
        if (!c.position.empty()) last = std::max(last, c.position.keys.back().time);
        if (!c.rotation.empty()) last = std::max(last, c.rotation.keys.back().time);
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    // A length given beforehand stays, even when keys lie beyond it.
    if (length <= 0.0f) length = last;
}

}  // namespace engine
