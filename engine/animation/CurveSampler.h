#pragma once
// Samples one transform's curves as AnimationClip::Sample does, to the bit, with the rotations
// that never change worked out once: the value at and before the first key, at and after the
// last, and between the keys when every key holds the same angles. A rider's clip holds about
// half of its bones still, so most of its rotation keys would otherwise be turned into the same
// quaternion frame after frame.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/AnimationClip.h"

namespace engine {

class CurveSampler {
public:
    CurveSampler() = default;
    // The curves must not change while this sampler is used for them.
    explicit CurveSampler(const TransformCurves& curves);

    // The same pose as clip.Sample(curves, time).
    AnimationClip::Pose Sample(const TransformCurves& curves, float time) const;

private:
    glm::quat first_{1.0f, 0.0f, 0.0f, 0.0f};  // at and before the first rotation key
    glm::quat last_{1.0f, 0.0f, 0.0f, 0.0f};   // at and after the last
    glm::quat held_{1.0f, 0.0f, 0.0f, 0.0f};   // between the keys, when held_ is kept
    bool constant_ = false;
};

}  // namespace engine
