#pragma once
// The earth under a level's ground is one big box, but the baked light reaches only a thin
// layer of it near the riding plane. Cut into the part inside the light's region and the
// parts around it, each drawn on its own, only the small part pays for the baked light and
// the rest takes the plain lit shader, with the same pixels.
#include <vector>

#include <glm/glm.hpp>

namespace dirtline {

struct EarthCut {
    struct Piece {
        glm::vec3 lo{0.0f}, hi{0.0f};
    };
    // Pieces that tile the box lo..hi without overlapping: first the box's part inside
    // keepLo..keepHi, when it has one, then at most six slabs around it (below and above in
    // x across the whole box, then in y, then in z). Pieces of no thickness are left out;
    // neighbours share their cut planes exactly. A box that keep misses comes back whole.
    static std::vector<Piece> Around(const glm::vec3& lo, const glm::vec3& hi, const glm::vec3& keepLo,
                                     const glm::vec3& keepHi);
};

}  // namespace dirtline
