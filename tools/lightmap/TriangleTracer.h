#pragma once
// Rays against a fixed set of world-space triangles, through a bounding-volume tree: what the
// lightmap baker asks thousands of times per texel (is anything in the way, and what is hit
// first). Triangles are hit from either side.
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace dirtline::lightmap {

struct Triangle {
    glm::vec3 a, b, c;
    glm::vec3 normal;  // the drawn surface's facing (from its mesh's normals), unit length
};

class TriangleTracer {
public:
    explicit TriangleTracer(std::vector<Triangle> triangles);

    struct Hit {
        float t = 0.0f;  // distance along the (unit) direction
        int triangle = -1;
    };
    // Whether any triangle lies on the ray between tMin and tMax.
    bool Occluded(const glm::vec3& origin, const glm::vec3& dir, float tMin, float tMax) const;
    // The nearest triangle on the ray between tMin and tMax.
    std::optional<Hit> First(const glm::vec3& origin, const glm::vec3& dir, float tMin, float tMax) const;

    const Triangle& triangle(int i) const { return triangles_[static_cast<size_t>(i)]; }
    size_t size() const { return triangles_.size(); }

private:
    struct Node {
        glm::vec3 lo, hi;
        int first = 0, count = 0;  // a leaf's triangles; an inner node's count is 0
        int right = 0;             // an inner node's second child (its first follows it)
    };
    int Build(int first, int count, int depth);
    template <bool AnyHit>
    std::optional<Hit> Trace(const glm::vec3& origin, const glm::vec3& dir, float tMin, float tMax) const;

    std::vector<Triangle> triangles_;
    std::vector<Node> nodes_;
};

}  // namespace dirtline::lightmap
