#include "engine/geometry/ContourCrossing.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The differences are taken in float and the products in double, as the level checker has
// always done, so a contour accepted before is accepted now.
double Cross(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return static_cast<double>(b.x - a.x) * (c.y - a.y) - static_cast<double>(b.y - a.y) * (c.x - a.x);
}

bool OnSegment(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// Column or row of a coordinate. Monotonic, so two boxes that overlap share a cell; values
// outside the bounds (or not finite) fall into the first or last cell.
int CellOf(double v, double origin, double inv, int count) {
    const double c = (v - origin) * inv;
    if (!(c >= 0.0)) return 0;
    if (c >= count - 1) return count - 1;
    return static_cast<int>(c);
}

struct Grid {
    double minX = 0.0, minY = 0.0, invW = 0.0, invH = 0.0, pad = 0.0;
    int cols = 1, rows = 1;

    struct Span {
        int c0, c1, r0, r1;
    };
    Span Of(glm::vec2 a, glm::vec2 b) const {
        const double x0 = std::min(a.x, b.x) - pad, x1 = std::max(a.x, b.x) + pad;
        const double y0 = std::min(a.y, b.y) - pad, y1 = std::max(a.y, b.y) + pad;
        return {CellOf(x0, minX, invW, cols), CellOf(x1, minX, invW, cols), CellOf(y0, minY, invH, rows),
                CellOf(y1, minY, invH, rows)};
    }
    void Resize(int c, int r, double w, double h) {
        cols = std::max(1, c);
        rows = std::max(1, r);
        invW = w > 0.0 ? cols / w : 0.0;
        invH = h > 0.0 ? rows / h : 0.0;
    }
};

}  // namespace

bool ContourCrossing::Meet(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    const double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    return (d1 == 0 && OnSegment(c, d, a)) || (d2 == 0 && OnSegment(c, d, b)) || (d3 == 0 && OnSegment(a, b, c)) ||
           (d4 == 0 && OnSegment(a, b, d));
}

std::optional<std::pair<size_t, size_t>> ContourCrossing::First(const std::vector<glm::vec2>& pts) {
    const size_t n = pts.size();
    if (n < 4) return std::nullopt;  // a triangle's edges are all neighbours
    auto edgeA = [&](size_t k) { return pts[k]; };
    auto edgeB = [&](size_t k) { return pts[(k + 1) % n]; };

    // Bounds of the finite points; the padding keeps edges that only just meet in one cell
    // despite rounding in the crossing test.
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY, reach = 0.0;
    for (glm::vec2 p : pts) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        minX = std::min(minX, static_cast<double>(p.x));
        maxX = std::max(maxX, static_cast<double>(p.x));
        minY = std::min(minY, static_cast<double>(p.y));
        maxY = std::max(maxY, static_cast<double>(p.y));
        reach = std::max({reach, std::fabs(static_cast<double>(p.x)), std::fabs(static_cast<double>(p.y))});
    }
    Grid grid;
    if (minX <= maxX) {
        grid.minX = minX;
        grid.minY = minY;
        grid.pad = reach * 1e-6;
        const double w = maxX - minX, h = maxY - minY;
        // About one cell per edge, shaped like the bounds (terrain is long and low).
        const double cells = static_cast<double>(n);
        if (w > 0.0 && h > 0.0) {
            const double c = std::clamp(std::sqrt(cells * w / h), 1.0, cells);
            grid.Resize(static_cast<int>(c), static_cast<int>(std::max(1.0, cells / std::floor(c))), w, h);
        } else {
            grid.Resize(w > 0.0 ? static_cast<int>(n) : 1, h > 0.0 ? static_cast<int>(n) : 1, w, h);
        }
        // Long slanted edges cover many cells: coarsen until the bins stay a few times the
        // number of edges.
        const size_t budget = 8 * n + 1024;
        for (;;) {
            size_t total = 0;
            for (size_t k = 0; k < n && total <= budget; ++k) {
                Grid::Span s = grid.Of(edgeA(k), edgeB(k));
                total += static_cast<size_t>(s.c1 - s.c0 + 1) * static_cast<size_t>(s.r1 - s.r0 + 1);
            }
            if (total <= budget || (grid.cols == 1 && grid.rows == 1)) break;
            grid.Resize((grid.cols + 1) / 2, (grid.rows + 1) / 2, w, h);
        }
    }

    // Each cell lists its edges in ascending order.
    std::vector<std::vector<size_t>> bins(static_cast<size_t>(grid.cols) * static_cast<size_t>(grid.rows));
    for (size_t k = 0; k < n; ++k) {
        Grid::Span s = grid.Of(edgeA(k), edgeB(k));
        for (int r = s.r0; r <= s.r1; ++r)
            for (int c = s.c0; c <= s.c1; ++c)
                bins[static_cast<size_t>(r) * static_cast<size_t>(grid.cols) + static_cast<size_t>(c)].push_back(k);
    }

    std::vector<size_t> seen(n, n);  // the last i each edge was compared with
    for (size_t i = 0; i + 2 < n; ++i) {
        size_t best = n;
        Grid::Span s = grid.Of(edgeA(i), edgeB(i));
        for (int r = s.r0; r <= s.r1; ++r)
            for (int c = s.c0; c <= s.c1; ++c) {
                const std::vector<size_t>& bin =
                    bins[static_cast<size_t>(r) * static_cast<size_t>(grid.cols) + static_cast<size_t>(c)];
                for (auto it = std::lower_bound(bin.begin(), bin.end(), i + 2); it != bin.end() && *it < best; ++it) {
                    const size_t j = *it;
                    if (seen[j] == i) continue;
                    seen[j] = i;
                    if (i == 0 && j == n - 1) continue;  // the closing edge neighbours the first
                    if (Meet(edgeA(i), edgeB(i), edgeA(j), edgeB(j))) best = j;
                }
            }
        if (best < n) return std::make_pair(i, best);
    }
    return std::nullopt;
}

}  // namespace engine
