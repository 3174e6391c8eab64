#include "engine/animation/CurveSampler.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

CurveSampler::CurveSampler(const TransformCurves& curves) {
    const auto& keys = curves.rotation.keys;
    if (keys.empty()) return;
    first_ = EulerToQuat(keys.front().value);
    last_ = EulerToQuat(keys.back().value);
    // A smooth curve blends its keys with weights that need not add up to exactly one.
    if (curves.rotation.interpolation != CurveInterpolation::Linear) return;
    const glm::vec3 v = keys.front().value;
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return;
    for (const VectorKey& k : keys)
        if (k.value != v) return;
    // Between two keys a and b (a later time, so a span above zero) a straight line gives
    // a + (b - a) * u with b - a a zero of either sign: v itself, except that a zero angle comes
    // out as +0 whatever the keys' signs.
    held_ = EulerToQuat(v + glm::vec3(0.0f));
    constant_ = true;
}

AnimationClip::Pose CurveSampler::Sample(const TransformCurves& curves, float time) const {
    AnimationClip::Pose pose;
    if (!curves.position.empty()) pose.position = curves.position.Evaluate(time);
    const auto& keys = curves.rotation.keys;
    if (keys.empty()) return pose;
    if (time <= keys.front().time) pose.rotation = first_;
    else if (time >= keys.back().time) pose.rotation = last_;
    else if (constant_ && !std::isnan(time)) pose.rotation = held_;
    else pose.rotation = EulerToQuat(curves.rotation.Evaluate(time));
    return pose;
}

}  // namespace engine
