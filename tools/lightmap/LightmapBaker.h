#pragma once
// Bakes a level's light: for every texel of the riding plane's map (over x and y) and of the
// ground-top map (over x and z), how much of the sky it sees and how much of the sun's disc,
// each against the same point with nothing around it, so open ground bakes to 1 and only
// what is in the way (a ledge overhead, a prop beside, the roof of a cave) darkens it. The
// same geometry and settings always give the same bytes, whatever the number of threads.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/LightmapFile.h"
#include "tools/lightmap/LevelGeometry.h"

namespace dirtline::lightmap {

struct BakeSettings {
    float texel = 0.5f;  // metres per texel, both maps
    int skyRays = 64;
    int sunRays = 16;
    int threads = 0;  // 0: one per core, at most 8
};

// The way the sun's light travels in each environment (1 woods, 2 canyon, 3 ranch, 4 peak):
// always down and away from the camera, so the faces towards the player are in the sun and
// props throw their shadows back across the ground's top.
glm::vec3 SunTravelFor(int skyType);

struct BakedLightmap {
    engine::LightmapFile::Info info;
    std::vector<uint8_t> rgba;  // width x (planeRows + topRows), rows from the top

    // The baked (sky, sun), 0 to 1, of the plane map's texel over world (x, y), and of the
    // top map's texel over (x, z); (1, 1) outside the maps.
    glm::vec2 PlaneAt(float x, float y) const;
    glm::vec2 TopAt(float x, float z) const;
    // The ground height the top map's texel over (x, z) was baked on; none outside.
    bool TopHeightAt(float x, float z, float& height) const;
};

BakedLightmap Bake(const LevelGeometry& geometry, const BakeSettings& settings);

// The lightmap file that belongs to a level file, where the game looks for it:
// "1_starter.json" has "1_starter.lightmap.png".
std::string LightmapPathFor(const std::string& levelPath);

}  // namespace dirtline::lightmap
