#include "engine/geometry/Triangulator.h"

#include <algorithm>
#include <cmath>
#include <numeric>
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

size_t U(int i) { return static_cast<size_t>(i); }

// The remaining contour as a ring in counter-clockwise order, with the points that can spoil
// an ear kept in a uniform grid.
//
// Only a point that is not strictly convex (reflex, or flat on a straight run) can lie in or on
// a candidate ear of a simple contour: the first point met by a line swept from the ear's tip
// towards its base has the ear's side of the line inside the solid, so its corner spans at
// least half a turn. Repeated positions are kept in the grid too, so that a contour touching
// itself is refused the same way as by a test against every point. The grid therefore holds
// the few points worth testing, and an ear test looks only at the cells its triangle covers.
struct Ring {
    const std::vector<glm::vec2>& pts;
    int n;
    std::vector<int> prev, next, index;  // index: the contour index of each ring slot
    std::vector<char> alive, tested;
    int count;

    // Grid of tested slots; dead slots are dropped from a cell when a search meets them.
    double minX = 0.0, minY = 0.0, invCellW = 0.0, invCellH = 0.0;
    int cols = 1, rows = 1;
    std::vector<std::vector<int>> cells;
    std::vector<int> members, memberPos;  // live tested slots, for searches wider than the grid
    // The ears each slot spoilt when last tested: looked at again once that slot is clipped,
    // since a point that leaves can free an ear far from the clipped one.
    std::vector<std::vector<int>> spoilt;

    Ring(const std::vector<glm::vec2>& contour, bool counterClockwise)
        : pts(contour), n(static_cast<int>(contour.size())), prev(U(n)), next(U(n)), index(U(n)), alive(U(n), 1),
          tested(U(n), 0), count(n), memberPos(U(n), -1), spoilt(U(n)) {
        for (int s = 0; s < n; ++s) {
            index[U(s)] = counterClockwise ? s : n - 1 - s;
            prev[U(s)] = (s + n - 1) % n;
            next[U(s)] = (s + 1) % n;
        }
        BuildGrid();
        for (int s = 0; s < n; ++s)
            if (!Convex(s)) Track(s);
        // Positions that occur more than once.
        std::vector<int> order(U(n));
        std::iota(order.begin(), order.end(), 0);
        auto less = [&](int a, int b) {
            const glm::vec2 &p = P(a), &q = P(b);
            return p.x < q.x || (p.x == q.x && p.y < q.y);
        };
        std::sort(order.begin(), order.end(), less);
        for (size_t k = 1; k < order.size(); ++k)
            if (P(order[k]) == P(order[k - 1])) {
                Track(order[k]);
                Track(order[k - 1]);
            }
    }

    const glm::vec2& P(int slot) const { return pts[U(index[U(slot)])]; }
    bool Convex(int s) const { return Cross(P(prev[U(s)]), P(s), P(next[U(s)])) >= kConvexEpsilon; }

    void BuildGrid() {
        double maxX = pts[0].x, maxY = pts[0].y;
        minX = maxX;
        minY = maxY;
        for (const glm::vec2& p : pts) {
            minX = std::min(minX, static_cast<double>(p.x));
            maxX = std::max(maxX, static_cast<double>(p.x));
            minY = std::min(minY, static_cast<double>(p.y));
            maxY = std::max(maxY, static_cast<double>(p.y));
        }
        const double w = maxX - minX, h = maxY - minY;
        // About one cell per point, shaped like the contour's bounds (terrain is long and low).
        if (std::isfinite(w) && std::isfinite(h) && w > 0.0 && h > 0.0) {
            double c = std::sqrt(static_cast<double>(n) * w / h);
            cols = static_cast<int>(std::clamp(c, 1.0, static_cast<double>(n)));
            rows = std::max(1, std::min(n, n / cols));
        } else if (std::isfinite(w) && w > 0.0) {
            cols = n;
        } else if (std::isfinite(h) && h > 0.0) {
            rows = n;
        }
        invCellW = w > 0.0 && std::isfinite(w) ? cols / w : 0.0;
        invCellH = h > 0.0 && std::isfinite(h) ? rows / h : 0.0;
        cells.assign(U(cols) * U(rows), {});
    }

    // Cell column or row of a coordinate; monotonic, so a point inside a box lands in the
    // box's cells. Non-finite values fall into the first or last cell.
    static int CellOf(double v, double origin, double inv, int count) {
        double c = (v - origin) * inv;
        if (!(c >= 0.0)) return 0;
        if (c >= count - 1) return count - 1;
        return static_cast<int>(c);
    }
    int Col(double x) const { return CellOf(x, minX, invCellW, cols); }
    int Row(double y) const { return CellOf(y, minY, invCellH, rows); }

    void Track(int s) {
        if (tested[U(s)]) return;
        tested[U(s)] = 1;
        const glm::vec2& p = P(s);
        cells[U(Row(p.y)) * U(cols) + U(Col(p.x))].push_back(s);
        memberPos[U(s)] = static_cast<int>(members.size());
        members.push_back(s);
    }

    void Remove(int s) {
        alive[U(s)] = 0;
        --count;
        if (memberPos[U(s)] >= 0) {
            int at = memberPos[U(s)], last = members.back();
            members[U(at)] = last;
            memberPos[U(last)] = at;
            members.pop_back();
            memberPos[U(s)] = -1;
        }
    }

    // A tested point other than the corners, inside the triangle or on its border; -1 if none.
    int Spoiler(int u, int m, int w) {
        const glm::vec2 &a = P(u), &b = P(m), &c = P(w);
        auto spoils = [&](int p) { return p != u && p != m && p != w && InsideOrOnBorder(a, b, c, P(p)); };
        const double x0 = std::min({a.x, b.x, c.x}), x1 = std::max({a.x, b.x, c.x});
        const double y0 = std::min({a.y, b.y, c.y}), y1 = std::max({a.y, b.y, c.y});
        const int c0 = Col(x0), c1 = Col(x1), r0 = Row(y0), r1 = Row(y1);
        const size_t area = U(c1 - c0 + 1) * U(r1 - r0 + 1);
        if (area > members.size()) {
            for (int p : members)
                if (spoils(p)) return p;
            return -1;
        }
        for (int r = r0; r <= r1; ++r)
            for (int col = c0; col <= c1; ++col) {
                std::vector<int>& cell = cells[U(r) * U(cols) + U(col)];
                for (size_t k = 0; k < cell.size();) {
                    int p = cell[k];
                    if (!alive[U(p)]) {
                        cell[k] = cell.back();
                        cell.pop_back();
                        continue;
                    }
                    if (spoils(p)) return p;
                    ++k;
                }
            }
        return -1;
    }

    // The ear at slot m: convex, and no other remaining point inside it or on its border.
    bool IsEar(int m) {
        int u = prev[U(m)], w = next[U(m)];
        if (Cross(P(u), P(m), P(w)) < kConvexEpsilon) {
            Track(m);  // a corner that turned flat or reflex can now spoil ears
            return false;
        }
        int spoiler = Spoiler(u, m, w);
        if (spoiler < 0) return true;
        spoilt[U(spoiler)].push_back(m);
        return false;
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
    Ring ring(contour, counterClockwise);
    // Ears waiting to be clipped, the one that leaves the shortest new edge first (compact
    // triangles, which keep long terrain strips cheap to query); ties go by position.
    std::set<std::pair<double, int>> ears;
    std::vector<double> key(U(n), -1.0);
    auto refresh = [&](int s) {
        if (key[U(s)] >= 0.0) ears.erase({key[U(s)], s});
        key[U(s)] = -1.0;
        if (ring.IsEar(s)) {
            key[U(s)] = Length2(ring.P(ring.prev[U(s)]), ring.P(ring.next[U(s)]));
            ears.insert({key[U(s)], s});
        }
    };
    for (int s = 0; s < n; ++s) refresh(s);
    result.reserve(result.size() + U(n - 2) * 3);
    while (ring.count > 2) {
        if (ears.empty()) {
            // Every freed ear is looked at when its spoiler leaves; one last look over the
            // whole ring before giving up.
            for (int s = 0; s < n; ++s)
                if (ring.alive[U(s)]) refresh(s);
            // No ear left anywhere: a self-intersecting contour, repeated points or no area.
            if (ears.empty()) return false;
        }
        int m = ears.begin()->second;
        ears.erase(ears.begin());
        key[U(m)] = -1.0;
        int u = ring.prev[U(m)], w = ring.next[U(m)];
        // Clockwise: the counter-clockwise ear u, m, w reversed.
        result.push_back(ring.index[U(w)]);
        result.push_back(ring.index[U(m)]);
        result.push_back(ring.index[U(u)]);
        ring.next[U(u)] = w;
        ring.prev[U(w)] = u;
        ring.Remove(m);
        if (ring.count > 2) {
            refresh(u);
            refresh(w);
            std::vector<int> freed = std::move(ring.spoilt[U(m)]);
            ring.spoilt[U(m)].clear();
            for (int s : freed)
                if (ring.alive[U(s)] && s != u && s != w) refresh(s);
        }
    }
    return true;
}

}  // namespace engine
