// Ear clipping: coverage, winding, orientation flag and clean ends on bad contours.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>

#include "engine/geometry/Triangulator.h"

using engine::Triangulator;

namespace {

// Positive when a, b, c run counter-clockwise with y up: (0,0), (1,0), (0,1) gives 0.5 * (1 * 1 -
// 0 * 0) = 0.5. Taking ax and ay as double makes the differences and products double too, so float
// rounding does not flip the sign of a very thin triangle.
double TriangleArea(const std::vector<glm::vec2>& p, int a, int b, int c) {
    const glm::vec2 &A = p[static_cast<size_t>(a)], &B = p[static_cast<size_t>(b)], &C = p[static_cast<size_t>(c)];
    const double ax = A.x, ay = A.y;
    return 0.5 * ((B.x - ax) * (C.y - ay) - (B.y - ay) * (C.x - ax));
}

// Same shape with the opposite orientation. The numbering changes too: the old last point becomes
// index 0.
std::vector<glm::vec2> Reversed(std::vector<glm::vec2> v) { return {v.rbegin(), v.rend()}; }

// What every triangle list must be, finished or not: triples of valid indices, each wound
// clockwise with a real area, and no directed edge used twice (two triangles on the same side
// of an edge overlap). Returns the covered area.
double ExpectValidTriangles(const std::vector<glm::vec2>& pts, const std::vector<int>& tris,
                            std::map<std::pair<int, int>, int>& edges) {
    EXPECT_EQ(tris.size() % 3, 0u);
    double covered = 0.0;
    // The size check above only records a failure, so `t + 2` keeps a list of odd length from
    // being read past its end.
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        const int v[3] = {tris[t], tris[t + 1], tris[t + 2]};
        for (int i : v) {
            EXPECT_GE(i, 0);
            EXPECT_LT(static_cast<size_t>(i), pts.size());
            // EXPECT does not stop the function, so a bad index has to leave here before
            // TriangleArea uses it.
            if (i < 0 || static_cast<size_t>(i) >= pts.size()) return 0.0;
        }
        const double a = TriangleArea(pts, v[0], v[1], v[2]);
        EXPECT_LT(a, 0.0) << "triangle " << t / 3 << " is not clockwise with x right, y up";
        // Clockwise areas are negative, so subtracting them adds up a positive total.
        covered -= a;
        // Edges are keyed by direction. Two clockwise neighbours sharing the diagonal 2-5 walk it
        // as (2, 5) and (5, 2), which makes two keys with a count of 1 each; the same key seen
        // again means both triangles lie on one side of it. The map must come in empty, or old
        // counts would fail here.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(++edges[std::make_pair(v[k], v[(k + 1) % 3])], 1) << "overlapping triangles";
    }
    return covered;
}

// A finished triangulation: valid triangles that cover the contour's area, whose edges are
// either diagonals used once each way or the contour's own edges used once.
void ExpectTriangulation(const std::vector<glm::vec2>& pts, const std::vector<int>& tris, bool ccw) {
    std::map<std::pair<int, int>, int> edges;
    const double covered = ExpectValidTriangles(pts, tris, edges);
    const double area = Triangulator::SignedArea(pts);
    EXPECT_EQ(ccw, area > 0.0);
    // The relative part allows for rounding on large contours, the fixed 1e-6 for small ones whose
    // relative tolerance would be next to nothing.
    EXPECT_NEAR(covered, std::fabs(area), 1e-9 * std::fabs(area) + 1e-6);
    // A simple contour of n points splits into n - 2 triangles, points on a straight run included:
    // the six-point collinear run must give 4 triangles, 12 indices. The subtraction is unsigned,
    // so this helper is for contours of three points or more.
    EXPECT_EQ(tris.size(), (pts.size() - 2) * 3);
    std::set<std::pair<int, int>> boundary, expected;
    // An edge whose reverse is also present is an inner diagonal. What is left bounds the covered
    // region, which catches a triangle lying outside the contour even where the areas happen to
    // agree.
    for (const auto& [e, count] : edges)
        if (!edges.count({e.second, e.first})) boundary.insert(e);
    const int n = static_cast<int>(pts.size());
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        // Clockwise triangles walk a counter-clockwise contour backwards, so its edge 0 to 1 turns
        // up as (1, 0).
        expected.insert(ccw ? std::make_pair(j, i) : std::make_pair(i, j));  // clockwise triangles
    }
    EXPECT_EQ(boundary, expected) << "the outside edges of the triangles are not the contour";
}

// A rolling terrain top (left to right) over a flat base, counter-clockwise.
std::vector<glm::vec2> RollingTerrain(int points, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> step(0.5f, 1.5f), bump(-0.3f, 0.3f);
    std::vector<glm::vec2> top;
    float x = 0.0f;
    // x grows by at least 0.5 a step, so the top never doubles back and cannot cross itself. Two
    // points are held back for the corners of the base.
    for (int i = 0; i < points - 2; ++i, x += step(rng))
        top.push_back({x, 3.0f * std::sin(x * 0.05f) + 1.2f * std::sin(x * 0.31f) + bump(rng)});
    // The top stays within 3 + 1.2 + 0.3 = 4.5 of zero, well above the base at -20, and the base
    // corners share x with the ends of the top, so both sides are vertical.
    std::vector<glm::vec2> poly{{0.0f, -20.0f}, {top.back().x, -20.0f}};
    poly.insert(poly.end(), top.rbegin(), top.rend());
    return poly;
}

TEST(Triangulator, TableOfSimpleContours) {
    struct Case {
        const char* name;
        std::vector<glm::vec2> points;
    } cases[] = {
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}},
        {"unit square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"convex hexagon", {{2, 0}, {1, 1.7f}, {-1, 1.7f}, {-2, 0}, {-1, -1.7f}, {1, -1.7f}}},
        {"concave L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}},
        {"concave comb", {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}},
        {"collinear run", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {0, 1}}},
        {"collinear runs on every side", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}},
        {"reflex corner on a straight run", {{0, 0}, {4, 0}, {4, 4}, {2, 4}, {2, 2}, {1, 2}, {0, 2}}},
        {"terrain strip", {{0, 0}, {10, 0}, {10, 2}, {8, 2.5f}, {6, 1.5f}, {4, 3}, {2, 2}, {0, 2}}},
        {"spiral", {{0, 0}, {6, 0}, {6, 6}, {1, 6}, {1, 2}, {4, 2}, {4, 4}, {3, 4}, {3, 3}, {2, 3}, {2, 5}, {5, 5},
                    {5, 1}, {0, 1}}},
        {"rolling terrain, 5,000 points", RollingTerrain(5000, 7)},
    };
    for (const Case& c : cases)
        for (bool reverse : {false, true}) {
            std::vector<glm::vec2> pts = reverse ? Reversed(c.points) : c.points;
            std::vector<int> tris;
            bool ccw = false;
            SCOPED_TRACE(std::string(c.name) + (reverse ? " reversed" : ""));
            // `ccw` starts false, so the forward contours pass the next check only if the call
            // sets it.
            EXPECT_TRUE(Triangulator::Triangulate(pts, tris, ccw));
            EXPECT_EQ(ccw, !reverse) << "every table contour is listed counter-clockwise";
            ExpectTriangulation(pts, tris, ccw);
        }
}

// Star-shaped contours with random radii: simple, and mostly reflex corners.
TEST(Triangulator, RandomStarContoursAreCoveredExactly) {
    std::mt19937 rng(12345);
    for (int round = 0; round < 300; ++round) {
        const int n = 4 + round % 60;
        std::uniform_real_distribution<double> jitter(0.0, 0.9), radius(0.05, 1.0);
        std::vector<glm::vec2> pts;
        for (int k = 0; k < n; ++k) {
            // The jitter stays under 0.9 of a slot, so the angles strictly increase. Neighbours
            // are less than 1.9 slots apart, at most 171 degrees for n = 4, so no edge swings half
            // a turn round the origin.
            const double a = 2.0 * M_PI * (k + jitter(rng)) / n, r = radius(rng) * 100.0;
            pts.push_back({static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))});
        }
        if (round % 2) pts = Reversed(pts);
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<int> tris;
        bool ccw = false;
        EXPECT_TRUE(Triangulator::Triangulate(pts, tris, ccw));
        ExpectTriangulation(pts, tris, ccw);
        // EXPECT lets the loop go on, so stop at the first bad round instead of repeating its
        // report for the rest.
        if (HasFailure()) break;
    }
}

// ExpectTriangulation takes its expected area and orientation from SignedArea, so its sign and
// size are pinned here by hand.
TEST(Triangulator, SignedAreaGivesTheOrientation) {
    std::vector<glm::vec2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_DOUBLE_EQ(Triangulator::SignedArea(square), 1.0);
    EXPECT_DOUBLE_EQ(Triangulator::SignedArea(Reversed(square)), -1.0);
}

// The result of the call is ignored here: these contours may end finished or not, but whatever was
// written must still be valid triangles. The limits are n - 2, or 0 where no triangle could have a
// real area.
TEST(Triangulator, DegenerateInputEndsCleanly) {
    struct Case {
        const char* name;
        std::vector<glm::vec2> points;
        size_t maxTriangles;
    } cases[] = {
        {"empty", {}, 0},
        {"one point", {{1, 1}}, 0},
        {"two points", {{0, 0}, {1, 0}}, 0},
        {"all collinear (zero area)", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, 0},
        {"all the same point", {{1, 1}, {1, 1}, {1, 1}, {1, 1}}, 0},
        {"bow tie (self-intersecting)", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 2},
        {"repeated point", {{0, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}}, 3},
        {"spike back on itself", {{0, 0}, {4, 0}, {4, 1}, {6, 1}, {4, 1}, {0, 1}}, 4},
        {"two squares touching at a corner", {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}}, 6},
    };
    for (const Case& c : cases)
        for (bool reverse : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (reverse ? " reversed" : ""));
            std::vector<glm::vec2> pts = reverse ? Reversed(c.points) : c.points;
            std::vector<int> tris;
            // Starts true so that the false expected for fewer than three points shows the call
            // wrote it.
            bool ccw = true;
            Triangulator::Triangulate(pts, tris, ccw);
            EXPECT_LE(tris.size() / 3, c.maxTriangles);
            if (c.points.size() < 3) {
                EXPECT_FALSE(ccw);
            }
            std::map<std::pair<int, int>, int> edges;
            ExpectValidTriangles(pts, tris, edges);
        }
}

// 7 is no valid index for a three-point contour, so an old entry cannot be mistaken for a new one:
// three old entries and one triangle make 6.
TEST(Triangulator, AppendsToTheGivenList) {
    std::vector<int> tris{7, 7, 7};
    bool ccw = false;
    Triangulator::Triangulate({{0, 0}, {1, 0}, {0, 1}}, tris, ccw);
    ASSERT_EQ(tris.size(), 6u);
    EXPECT_EQ(tris[0], 7);
}

}  // namespace
