/*
 * Splits a box into the part inside a region and the slabs around it, peeling slabs off axis by
 * axis so that no two pieces overlap.
 */
#include "game/scenes/EarthCut.h"

namespace dirtline {

std::vector<EarthCut::Piece> EarthCut::Around(const glm::vec3& lo, const glm::vec3& hi, const glm::vec3& keepLo,
                                             const glm::vec3& keepHi) {
    const glm::vec3 kLo = glm::max(lo, keepLo), kHi = glm::min(hi, keepHi);
    if (!(kLo.x < kHi.x && kLo.y < kHi.y && kLo.z < kHi.z)) return {{lo, hi}};
    std::vector<Piece> out{{kLo, kHi}};
    // What is left of the box as the cut walks inwards axis by axis.
    glm::vec3 restLo = lo, restHi = hi;
    for (int axis = 0; axis < 3; ++axis) {
        if (restLo[axis] < kLo[axis]) {
            Piece below{restLo, restHi};
            below.hi[axis] = kLo[axis];
            out.push_back(below);
        }
        if (kHi[axis] < restHi[axis]) {
            Piece above{restLo, restHi};
            above.lo[axis] = kHi[axis];
            out.push_back(above);
        }
        // Narrowing the rest prevents overlap: with x 0..10 and keep 4..6, slabs 0..4 and 6..10
        // are taken, and y and z then cut only 4..6.
        restLo[axis] = kLo[axis];
        restHi[axis] = kHi[axis];
    }
    return out;
}

}  // namespace dirtline
