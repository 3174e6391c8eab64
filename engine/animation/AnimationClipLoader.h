#pragma once
// Reads clips from JSON files:
//   { "name": "pedal", "length": 0.8, "frameRate": 30, "wrapMode": "clampForever",
//     "curves": [ { "path": "Bike/bike_mdl:Cranks", "interpolation": "linear",
//                   "position": [[t, x, y, z], ...], "rotation": [[t, x, y, z], ...] } ],
//     "events": [ { "time": 0.4, "function": "Pedal", "int": 1 } ] }
// Rotation keys are Euler angles in degrees (x, y, z components, applied z, then x, then y).
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

class AnimationClipLoader {
public:
    // Parses one clip; on a fault returns null and says what is wrong in error.
    static std::shared_ptr<AnimationClip> Parse(const std::string& json, std::string* error = nullptr);
    static std::shared_ptr<AnimationClip> LoadFile(const std::string& path, std::string* error = nullptr);
    // Every "*.json" clip in a folder, sorted by name. Bad files are logged and left out.
    static std::vector<std::shared_ptr<AnimationClip>> LoadFolder(const std::string& folder);
};

}  // namespace engine
