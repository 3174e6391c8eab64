/*
 * Sorts the triangles into a tree of boxes once, on construction, and answers ray queries by
 * walking it. Build reorders triangles_ in place so that a leaf is a contiguous range, and appends
 * nodes depth-first, parent before children; triangle indices in hits refer to that new order.
 * Occluded and First share Trace, which differs between them only in stopping at the first hit it
 * finds or going on with a shorter ray.
 */
#include "tools/lightmap/TriangleTracer.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace dirtline::lightmap {

namespace {

constexpr int kLeafSize = 4;
// Also bounds the stack in Trace: inner nodes sit at depths 0 to 47 and each swaps one entry for
// two, so at most 49 entries wait there.
constexpr int kMaxDepth = 48;

glm::vec3 Centre(const Triangle& t) { return (t.a + t.b + t.c) / 3.0f; }

// Möller and Trumbore's test, both sides; the distance or a negative number.
float Intersect(const Triangle& tri, const glm::vec3& o, const glm::vec3& d) {
    const glm::vec3 e1 = tri.b - tri.a, e2 = tri.c - tri.a;
    const glm::vec3 p = glm::cross(d, e2);
    const float det = glm::dot(e1, p);
    // A ray parallel to the triangle's plane, or a triangle without area, has no usable
    // determinant. Taking fabs keeps hits from both sides.
    if (std::fabs(det) < 1e-12f) return -1.0f;
    const float inv = 1.0f / det;
    const glm::vec3 s = o - tri.a;
    const float u = glm::dot(s, p) * inv;
    if (u < 0.0f || u > 1.0f) return -1.0f;
    const glm::vec3 q = glm::cross(s, e1);
    const float v = glm::dot(d, q) * inv;
    if (v < 0.0f || u + v > 1.0f) return -1.0f;
    return glm::dot(e2, q) * inv;
}

// Cuts the interval tMin to tMax down to the part inside the box, axis by axis. With x from 2 to
// 4, an origin at 0 and direction +1, it becomes 2 to 4 at most. An interval of zero length still
// counts, or flat triangles, whose box has no thickness, would be missed.
bool HitsBox(const glm::vec3& lo, const glm::vec3& hi, const glm::vec3& o, const glm::vec3& inv, float tMin, float tMax) {
    for (int k = 0; k < 3; ++k) {
        float t0 = (lo[k] - o[k]) * inv[k], t1 = (hi[k] - o[k]) * inv[k];
        if (t0 > t1) std::swap(t0, t1);
        tMin = std::max(tMin, t0);
        tMax = std::min(tMax, t1);
        if (tMin > tMax) return false;
    }
    return true;
}

}  // namespace

TriangleTracer::TriangleTracer(std::vector<Triangle> triangles) : triangles_(std::move(triangles)) {
    nodes_.reserve(triangles_.size() / 2 + 1);
    if (!triangles_.empty()) Build(0, static_cast<int>(triangles_.size()), 0);
}

int TriangleTracer::Build(int first, int count, int depth) {
    const int index = static_cast<int>(nodes_.size());
    nodes_.push_back({});
    glm::vec3 lo(1e30f), hi(-1e30f), clo(1e30f), chi(-1e30f);
    for (int i = first; i < first + count; ++i) {
        const Triangle& t = triangles_[static_cast<size_t>(i)];
        for (const glm::vec3& p : {t.a, t.b, t.c}) lo = glm::min(lo, p), hi = glm::max(hi, p);
        const glm::vec3 c = Centre(t);
        clo = glm::min(clo, c);
        chi = glm::max(chi, c);
    }
    nodes_[static_cast<size_t>(index)].lo = lo;
    nodes_[static_cast<size_t>(index)].hi = hi;
    const glm::vec3 extent = chi - clo;
    // Triangles whose centres all coincide cannot be separated, so a leaf may hold more than
    // kLeafSize. Halves of five or more are never empty, which matters because a count of 0 marks
    // an inner node.
    if (count <= kLeafSize || depth >= kMaxDepth || glm::max(extent.x, glm::max(extent.y, extent.z)) <= 0.0f) {
        nodes_[static_cast<size_t>(index)].first = first;
        nodes_[static_cast<size_t>(index)].count = count;
        return index;
    }
    const int axis = extent.x >= extent.y && extent.x >= extent.z ? 0 : (extent.y >= extent.z ? 1 : 2);
    const int half = count / 2;
    auto begin = triangles_.begin() + first;
    // A median split; ties broken by the triangle's vertices so the tree never depends on the sort.
    std::nth_element(begin, begin + half, begin + count, [axis](const Triangle& x, const Triangle& y) {
        const float cx = Centre(x)[axis], cy = Centre(y)[axis];
        if (cx != cy) return cx < cy;
        return std::make_tuple(x.a.x, x.a.y, x.a.z, x.b.x, x.b.y) < std::make_tuple(y.a.x, y.a.y, y.a.z, y.b.x, y.b.y);
    });
    // The first half must be built first: its node then lands at index + 1, where Trace looks for
    // it. Ten triangles split into 5 and 5, then 2 and 3 each, give nodes 0 to 6 with the root's
    // right at 4.
    Build(first, half, depth + 1);
    const int right = Build(first + half, count - half, depth + 1);
    // Looked up again by index, since the recursive push_back calls may have moved the nodes.
    nodes_[static_cast<size_t>(index)].right = right;
    return index;
}

template <bool AnyHit>
std::optional<TriangleTracer::Hit> TriangleTracer::Trace(const glm::vec3& o, const glm::vec3& d, float tMin,
                                                         float tMax) const {
    if (nodes_.empty()) return std::nullopt;
    const glm::vec3 inv(1.0f / d.x, 1.0f / d.y, 1.0f / d.z);
    int stack[2 * kMaxDepth + 4];
    int top = 0;
    stack[top++] = 0;
    std::optional<Hit> best;
    while (top > 0) {
        const Node& n = nodes_[static_cast<size_t>(stack[--top])];
        if (!HitsBox(n.lo, n.hi, o, inv, tMin, tMax)) continue;
        if (n.count > 0) {
            for (int i = n.first; i < n.first + n.count; ++i) {
                const float t = Intersect(triangles_[static_cast<size_t>(i)], o, d);
                if (t > tMin && t < tMax) {
                    best = Hit{t, i};
                    if (AnyHit) return best;
                    // Shortening the ray drops boxes and triangles farther than this hit. The
                    // children are not visited in order of distance, so this is what makes the
                    // last hit kept the nearest.
                    tMax = t;
                }
            }
            continue;
        }
        const int self = static_cast<int>(&n - nodes_.data());
        stack[top++] = n.right;
        stack[top++] = self + 1;
    }
    return best;
}

bool TriangleTracer::Occluded(const glm::vec3& origin, const glm::vec3& dir, float tMin, float tMax) const {
    return Trace<true>(origin, dir, tMin, tMax).has_value();
}

std::optional<TriangleTracer::Hit> TriangleTracer::First(const glm::vec3& origin, const glm::vec3& dir, float tMin,
                                                         float tMax) const {
    return Trace<false>(origin, dir, tMin, tMax);
}

}  // namespace dirtline::lightmap
