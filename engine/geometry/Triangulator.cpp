#include "engine/geometry/Triangulator.h"

#include <set>
#include <utility>

namespace engine {
namespace {

constexpr double kConvexEpsilon = 1e-10;

double Cross(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    return (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
           (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
}

// Inside the triangle a, b, c (counter-clockwise) or on its border.
bool InsideOrOnBorder(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec2& p) {
    return Cross(a, b, p) >= 0.0 && Cross(b, c, p) >= 0.0 && Cross(c, a, p) >= 0.0;
}

double Length2(const glm::vec2& a, const glm::vec2& b) {
    double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    return dx * dx + dy * dy;
}

// The remaining contour as a ring in counter-clockwise order.
struct Ring {
    const std::vector<glm::vec2>& pts;
    std::vector<int> prev, next, index;  // index: the contour index of each ring slot
    std::vector<char> alive;
    int count = 0;

    const glm::vec2& P(int slot) const { return pts[static_cast<size_t>(index[static_cast<size_t>(slot)])]; }
    int Prev(int s) const { return prev[static_cast<size_t>(s)]; }
    int Next(int s) const { return next[static_cast<size_t>(s)]; }

    // The ear at slot m: convex, and no other remaining point inside it or on its border.
    bool IsEar(int m) const {
        int u = Prev(m), w = Next(m);
        const glm::vec2 &a = P(u), &b = P(m), &c = P(w);
        if (Cross(a, b, c) < kConvexEpsilon) return false;
        for (int p = Next(w); p != u; p = Next(p))
            if (InsideOrOnBorder(a, b, c, P(p))) return false;
        return true;
    }
};

}  // namespace

double Triangulator::SignedArea(const std::vector<glm::vec2>& contour) {
    double sum = 0.0;
    size_t n = contour.size();
    for (size_t prev = n - 1, cur = 0; cur < n; prev = cur++)
        sum += static_cast<double>(contour[prev].x) * contour[cur].y - static_cast<double>(contour[cur].x) * contour[prev].y;
    return sum * 0.5;
}

bool Triangulator::Triangulate(const std::vector<glm::vec2>& contour, std::vector<int>& result, bool& counterClockwise) {
    const int n = static_cast<int>(contour.size());
    counterClockwise = n >= 3 && SignedArea(contour) > 0.0;
    if (n < 3) return false;
    Ring ring{contour, {}, {}, {}, {}, n};
    ring.prev.resize(static_cast<size_t>(n));
    ring.next.resize(static_cast<size_t>(n));
    ring.index.resize(static_cast<size_t>(n));
    ring.alive.assign(static_cast<size_t>(n), 1);
    for (int s = 0; s < n; ++s) {
        ring.index[static_cast<size_t>(s)] = counterClockwise ? s : n - 1 - s;
        ring.prev[static_cast<size_t>(s)] = (s + n - 1) % n;
        ring.next[static_cast<size_t>(s)] = (s + 1) % n;
    }
    // Ears waiting to be clipped, the one that leaves the shortest new edge first (compact
    // triangles, which keep long terrain strips cheap to query); ties go by position.
    std::set<std::pair<double, int>> ears;
    std::vector<double> key(static_cast<size_t>(n), -1.0);
    auto refresh = [&](int s) {
        if (key[static_cast<size_t>(s)] >= 0.0) ears.erase({key[static_cast<size_t>(s)], s});
        key[static_cast<size_t>(s)] = -1.0;
        if (ring.IsEar(s)) {
            key[static_cast<size_t>(s)] = Length2(ring.P(ring.Prev(s)), ring.P(ring.Next(s)));
            ears.insert({key[static_cast<size_t>(s)], s});
        }
    };
    for (int s = 0; s < n; ++s) refresh(s);
    while (ring.count > 2) {
        if (ears.empty()) {
            // Clipping can free an ear away from its neighbours (a point that sat on its
            // border): look over the whole ring once more before giving up.
            for (int s = 0; s < n; ++s)
                if (ring.alive[static_cast<size_t>(s)]) refresh(s);
            // No ear left anywhere: a self-intersecting contour, repeated points or no area.
            if (ears.empty()) return false;
        }
        int m = ears.begin()->second;
        ears.erase(ears.begin());
        key[static_cast<size_t>(m)] = -1.0;
        int u = ring.Prev(m), w = ring.Next(m);
        // Clockwise: the counter-clockwise ear u, m, w reversed.
        result.push_back(ring.index[static_cast<size_t>(w)]);
        result.push_back(ring.index[static_cast<size_t>(m)]);
        result.push_back(ring.index[static_cast<size_t>(u)]);
        ring.next[static_cast<size_t>(u)] = w;
        ring.prev[static_cast<size_t>(w)] = u;
        ring.alive[static_cast<size_t>(m)] = 0;
        --ring.count;
        if (ring.count > 2) {
            refresh(u);
            refresh(w);
        }
    }
    return true;
}

}  // namespace engine
