/*
 * Sorts the keys once, then evaluates by finding the pair around t and blending their values and
 * slopes.
 */
#include "engine/ui/TweenCurve.h"

#include <algorithm>

namespace engine {

TweenCurve::TweenCurve(std::vector<TweenKey> keys) : keys_(std::move(keys)) {
    // Stable, so keys that share a time keep the order they were given in.
    std::stable_sort(keys_.begin(), keys_.end(), [](const TweenKey& a, const TweenKey& b) { return a.time < b.time; });
}

float TweenCurve::Evaluate(float t) const {
    if (keys_.empty()) return t;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // The early returns leave t strictly between the end keys, so hi has a key before it and is
    // never the end.
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const TweenKey& k) { return v < k.time; });
    const TweenKey& b = *hi;
    const TweenKey& a = *(hi - 1);
    float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    float s = (t - a.time) / dt, s2 = s * s, s3 = s2 * s;
    // Slopes are per unit of time, hence the factor dt below. EaseInOut at 0.25 gives h01 =
    // 0.15625, and that is its value.
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
