#pragma once
// Scene-wide drawing settings: ambient light, shadow distance and the lightmap slot.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace engine {

struct RenderSettings {
    // Light that reaches every lit surface whatever its facing.
    static inline glm::vec4 ambientLight{0.45f, 0.47f, 0.52f, 1.0f};
};

struct QualitySettings {
    // Shadows fade out at this distance from the camera (the blob shadow included).
    static inline float shadowDistance = 150.0f;
};

// One scene's baked light: a single far lightmap. The slot is cleared when a scene unloads.
struct LightmapData {
    std::shared_ptr<Texture> lightmapFar;
};

struct LightmapSettings {
    static inline std::vector<LightmapData> lightmaps;
};

}  // namespace engine
