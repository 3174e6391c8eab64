#pragma once
// What the lightmap baker sees of a level: the triangles the game draws for it that never
// move, taken from the level scene the game itself builds from the level file (the ground,
// manual pads, rails and ledges, crash objects, props, the finish and the backdrop near the
// track), in world space. The rider, the bike and the knock-over sign move and are left out,
// and so are backdrop layers far behind the track, whose parallax is not where they are drawn.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/scenes/LevelFile.h"
#include "tools/lightmap/TriangleTracer.h"

namespace dirtline::lightmap {

struct LevelGeometry {
    static constexpr float kFarthestOccluder = 40.0f;  // depth (z) beyond which nothing shades the track

    std::vector<Triangle> occluders;  // everything that shades
    std::vector<Triangle> ground;     // the terrain and manual pads: what the top map is baked on
    int skyType = 1;
    uint64_t sourceHash = 0;  // the level file's fingerprint, of the bytes its loader read

    // Builds the level's scene headless and collects its triangles; none with error set
    // when the file is refused.
    static std::optional<LevelGeometry> FromLevelFile(const std::string& path, std::string& error);
};

}  // namespace dirtline::lightmap
