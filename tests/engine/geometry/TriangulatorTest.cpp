// Ear clipping: coverage, winding, orientation flag and clean ends on bad contours.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/geometry/Triangulator.h"

using engine::Triangulator;

namespace {

double TriangleArea(const std::vector<glm::vec2>& p, int a, int b, int c) {
    const glm::vec2 &A = p[static_cast<size_t>(a)], &B = p[static_cast<size_t>(b)], &C = p[static_cast<size_t>(c)];
    return 0.5 * ((static_cast<double>(B.x) - A.x) * (C.y - A.y) - (static_cast<double>(B.y) - A.y) * (C.x - A.x));
}

std::vector<glm::vec2> Reversed(std::vector<glm::vec2> v) { return {v.rbegin(), v.rend()}; }

}  // namespace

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
        {"terrain strip", {{0, 0}, {10, 0}, {10, 2}, {8, 2.5f}, {6, 1.5f}, {4, 3}, {2, 2}, {0, 2}}},
    };
    for (const Case& c : cases)
        for (bool reverse : {false, true}) {
            std::vector<glm::vec2> pts = reverse ? Reversed(c.points) : c.points;
            std::vector<int> tris;
            bool ccw = false;
            bool ok = Triangulator::Triangulate(pts, tris, ccw);
            SCOPED_TRACE(std::string(c.name) + (reverse ? " reversed" : ""));
            EXPECT_TRUE(ok);
            EXPECT_EQ(ccw, !reverse) << "every table contour is listed counter-clockwise";
            ASSERT_EQ(tris.size(), (pts.size() - 2) * 3);
            double covered = 0.0;
            std::set<int> used;
            for (size_t t = 0; t < tris.size(); t += 3) {
                double a = TriangleArea(pts, tris[t], tris[t + 1], tris[t + 2]);
                EXPECT_LT(a, 0.0) << "clockwise with x right, y up";
                covered -= a;
                used.insert({tris[t], tris[t + 1], tris[t + 2]});
            }
            EXPECT_NEAR(covered, std::fabs(Triangulator::SignedArea(pts)), 1e-5);
            for (int i : used) EXPECT_LT(static_cast<size_t>(i), pts.size());
        }
}

TEST(Triangulator, SignedAreaGivesTheOrientation) {
    std::vector<glm::vec2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_DOUBLE_EQ(Triangulator::SignedArea(square), 1.0);
    EXPECT_DOUBLE_EQ(Triangulator::SignedArea(Reversed(square)), -1.0);
}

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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> tris;
        bool ccw = true;
        Triangulator::Triangulate(c.points, tris, ccw);
        EXPECT_EQ(tris.size() % 3, 0u);
        EXPECT_LE(tris.size() / 3, c.maxTriangles);
        for (int i : tris) EXPECT_LT(static_cast<size_t>(i), c.points.size());
        if (c.points.size() < 3) {
            EXPECT_FALSE(ccw);
        }
    }
}

TEST(Triangulator, AppendsToTheGivenList) {
    std::vector<int> tris{7, 7, 7};
    bool ccw = false;
    Triangulator::Triangulate({{0, 0}, {1, 0}, {0, 1}}, tris, ccw);
    ASSERT_EQ(tris.size(), 6u);
    EXPECT_EQ(tris[0], 7);
}
