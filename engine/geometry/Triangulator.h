#pragma once
// Ear-clipping triangulation of a simple closed contour in the x-y plane.
//
// Triangulate appends index triples (into the contour) to `result`, every triangle wound
// clockwise seen with x to the right and y up, whatever the contour's own direction, and sets
// counterClockwise from the contour's signed area (greater than zero: counter-clockwise).
// An ear is clipped only when it is convex (the cross product of its two edges, in the
// counter-clockwise order, is at least 1e-10) and no other remaining contour point lies inside
// it or on its border. Fewer than 3 points give nothing. When no ear is found within twice the
// number of remaining points of tries (a self-intersecting contour, repeated points, zero area)
// it stops, keeps the triangles found so far and returns false.
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct Triangulator {
    static bool Triangulate(const std::vector<glm::vec2>& contour, std::vector<int>& result, bool& counterClockwise);
    // Half the sum over the edges of x_prev·y_cur − x_cur·y_prev.
    static double SignedArea(const std::vector<glm::vec2>& contour);
};

}  // namespace engine
