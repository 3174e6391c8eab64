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

// Where a baked lightmap lies in the world. The image holds two maps one above the other,
// both at the same texel size and starting at the same x: first the riding plane's map over
// x and y (its top row the highest), then the ground-top map over x and z (its first row the
// nearest), each texel the light of the sky in red and of the sun in green, 1 where nothing
// is in the way. The ground-top map also holds the height of the ground it was baked on
// (blue high byte, alpha low byte, from heightBase over heightRange).
struct LightmapPlacement {
    glm::vec3 origin{0.0f};  // world x and y of the plane map's lower left corner, z of the top map's near edge
    float texel = 0.5f;      // metres per texel
    int width = 0, planeRows = 0, topRows = 0;
    float heightBase = 0.0f, heightRange = 1.0f;
    glm::vec2 planeDepth{-3.0f, 2.5f};  // the plane map lights what lies between these depths

    // The plane map's light fades in over this depth in front of its band and out behind it.
    static constexpr float kDepthFade = 2.0f;
    // The top map lights a surface facing up only this close in height to the ground it was
    // baked on (the surface shader's fade ends there too).
    static constexpr float kTopReach = 0.8f;

    // Everything either map can light, as a box (the top map's part only for surfaces facing
    // up). Outside it the baked light is 1, the light of a surface drawn without the maps.
    struct Region {
        glm::vec3 lo{0.0f}, hi{0.0f};
        bool Overlaps(const glm::vec3& min, const glm::vec3& max, float margin) const {
            return max.x >= lo.x - margin && min.x <= hi.x + margin && max.y >= lo.y - margin &&
                   min.y <= hi.y + margin && max.z >= lo.z - margin && min.z <= hi.z + margin;
        }
    };
    Region PlaneReach() const {
        const float right = origin.x + static_cast<float>(width) * texel;
        return {{origin.x, origin.y, planeDepth.x - kDepthFade},
                {right, origin.y + static_cast<float>(planeRows) * texel, planeDepth.y + kDepthFade}};
    }
    Region TopReach() const {
        const float right = origin.x + static_cast<float>(width) * texel;
        return {{origin.x, heightBase - kTopReach, origin.z},
                {right, heightBase + heightRange + kTopReach, origin.z + static_cast<float>(topRows) * texel}};
    }
    // Both reaches in one box.
    Region Reach() const {
        const Region a = PlaneReach();
        if (topRows <= 0) return a;
        const Region b = TopReach();
        return {glm::min(a.lo, b.lo), glm::max(a.hi, b.hi)};
    }
};

// One scene's baked light: a single far lightmap and where it lies. The slot is cleared when
// a scene unloads; an empty slot draws every surface unshadowed.
struct LightmapData {
    std::shared_ptr<Texture> lightmapFar;
    LightmapPlacement placement;
};

struct LightmapSettings {
    static inline std::vector<LightmapData> lightmaps;
};

}  // namespace engine
