#pragma once
// A keyframed clip: how long it is, how it wraps, and per transform path the curves of local
// position and local rotation, plus events that call a method by name at a clip time.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Message.h"

namespace engine {

enum class WrapMode {
    Default,       // a state uses its clip's mode
    Once,          // plays to the end, then stops
    Loop,          // starts again from the beginning
    PingPong,      // runs forward and back
    ClampForever,  // holds the last pose and keeps playing
};

// "once", "loop", "pingPong", "clampForever", "default"; unknown texts give nothing.
std::optional<WrapMode> ParseWrapMode(std::string_view text);
const char* WrapModeName(WrapMode mode);

enum class CurveInterpolation {
    Linear,  // straight lines between keys
    Smooth,  // a cubic through the keys, flat at the first and last key
};

// One keyed 3-vector: a position, or Euler angles in degrees (z, then x, then y). Rotation keys
// are interpolated per angle, so a key of 360 after a key of 0 is one whole turn.
struct VectorKey {
    float time = 0.0f;
    glm::vec3 value{0.0f};
};

struct VectorCurve {
    std::vector<VectorKey> keys;  // ordered by time
    CurveInterpolation interpolation = CurveInterpolation::Linear;

    bool empty() const { return keys.empty(); }
    // Before the first key the first value, after the last key the last value.
    glm::vec3 Evaluate(float time) const;
};

// The curves of one transform, found by its path below the animated object ("" is the object
// itself; "Rider/PlacementControl" walks down by names).
struct TransformCurves {
    std::string path;
    VectorCurve position;
    VectorCurve rotation;  // Euler degrees
};

struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    MessageArg argument;
};

class AnimationClip {
public:
    std::string name;
    float length = 0.0f;
    float frameRate = 30.0f;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<TransformCurves> curves;
    std::vector<AnimationEvent> events;  // ordered by time

    // Clip time after wrapping an unbounded play time with the given mode.
    float WrapTime(float time, WrapMode mode) const;

    // Local pose of one curve set at a clip time (already wrapped).
    struct Pose {
        std::optional<glm::vec3> position;
        std::optional<glm::quat> rotation;
    };
    Pose Sample(const TransformCurves& c, float time) const;
    const TransformCurves* FindCurves(std::string_view path) const;

    // Puts keys and events in time order and, when length is not set, takes the last key time.
    void Finish();
};

}  // namespace engine
