#pragma once
// Finds where a closed contour crosses or touches itself, for refusing bad terrain outlines
// before they are built into meshes with holes and overlapping faces.
//
// Edge k runs from point k to point k + 1 (the last edge closes back to point 0). Two edges
// that are not neighbours meet when they cross, when an end of one lies on the other, or when
// they overlap along a line. Edges are binned in a uniform grid over the contour's bounds, so
// only edges that share a cell are compared: near-linear for terrain outlines.
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct ContourCrossing {
    // The first meeting pair (i, j), i < j, in the order of a scan by i and then by j: the
    // pair a comparison of every edge with every later edge would report first. None when
    // the contour is simple.
    static std::optional<std::pair<size_t, size_t>> First(const std::vector<glm::vec2>& points);
    // Whether edges a→b and c→d meet (cross, touch or overlap).
    static bool Meet(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d);
};

}  // namespace engine
