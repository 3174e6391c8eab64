// Self-meeting contours: which edge pair is reported, and agreement with comparing every edge
// with every later edge on contours full of touching and overlapping edges.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "engine/geometry/ContourCrossing.h"

using engine::ContourCrossing;
using Pair = std::optional<std::pair<size_t, size_t>>;

namespace {

// Every edge against every later one that is not its neighbour, first pair found.
Pair EveryPair(const std::vector<glm::vec2>& pts) {
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;
            if (ContourCrossing::Meet(pts[i], pts[(i + 1) % n], pts[j], pts[(j + 1) % n])) return std::make_pair(i, j);
        }
    return std::nullopt;
}

std::string Show(const Pair& p) {
    return p ? "(" + std::to_string(p->first) + ", " + std::to_string(p->second) + ")" : "none";
}

TEST(ContourCrossing, TableOfContours) {
    // A long flat base under a bumpy top: the base shares its cells with every top edge.
    std::vector<glm::vec2> terrain{{0, -5}, {400, -5}};
    for (int x = 400; x >= 0; --x) terrain.push_back({static_cast<float>(x), std::sin(x * 0.3f)});
    std::vector<glm::vec2> dippedTerrain = terrain;
    dippedTerrain[300].y = -6.0f;  // one top point dips through the base

    struct Case {
        const char* name;
        std::vector<glm::vec2> points;
        Pair expected;
    } cases[] = {
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}, std::nullopt},
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, std::nullopt},
        {"concave comb", {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}},
         std::nullopt},
        {"bow tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, std::make_pair(0, 2)},
        {"point on another edge", {{0, 0}, {4, 0}, {4, 2}, {2, 0}, {0, 2}}, std::make_pair(0, 2)},
        {"corners touching", {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}}, std::make_pair(1, 5)},
        {"edges overlapping along a line", {{0, 0}, {3, 0}, {3, 1}, {2, 1}, {2, 0}, {1, 0}, {1, 2}, {0, 2}},
         std::make_pair(0, 3)},
        {"spike back on itself", {{0, 0}, {4, 0}, {4, 1}, {6, 1}, {4, 1}, {0, 1}}, std::make_pair(1, 3)},
        {"rolling terrain", terrain, std::nullopt},
        {"rolling terrain dipping through its base", dippedTerrain, std::make_pair(0, 299)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Pair found = ContourCrossing::First(c.points);
        EXPECT_EQ(found, c.expected) << Show(found) << " instead of " << Show(c.expected);
        EXPECT_EQ(found, EveryPair(c.points)) << Show(found);
    }
}

// Points on a small lattice make many crossings, touches, shared points and overlaps; long
// random edges span many cells. The first pair must be the one a full comparison reports.
TEST(ContourCrossing, AgreesWithComparingEveryPair) {
    std::mt19937 rng(99);
    int crossing = 0, simple = 0;
    for (int round = 0; round < 2000; ++round) {
        const int n = 4 + round % 40;
        const int span = round % 3 == 0 ? 4 : round % 3 == 1 ? 40 : 4000;
        std::uniform_int_distribution<int> coord(0, span);
        std::vector<glm::vec2> pts;
        if (round % 5 == 0) {
            // A star, simple unless two points share an angle.
            std::uniform_real_distribution<double> r(1.0, 50.0);
            for (int k = 0; k < n; ++k) {
                const double a = 2.0 * M_PI * k / n;
                pts.push_back({static_cast<float>(r(rng) * std::cos(a)), static_cast<float>(r(rng) * std::sin(a))});
            }
        } else {
            for (int k = 0; k < n; ++k)
                pts.push_back({static_cast<float>(coord(rng)), static_cast<float>(coord(rng)) * 0.25f});
        }
        const Pair expected = EveryPair(pts), found = ContourCrossing::First(pts);
        (expected ? crossing : simple)++;
        ASSERT_EQ(found, expected) << "round " << round << ": " << Show(found) << " instead of " << Show(expected);
    }
    EXPECT_GT(simple, 100) << "the random contours should include simple ones";
    EXPECT_GT(crossing, 100) << "the random contours should include crossing ones";
}

TEST(ContourCrossing, NonFinitePointsEndCleanly) {
    const std::vector<glm::vec2> pts{{0, 0}, {NAN, 0}, {1, INFINITY}, {0, 1}, {-INFINITY, 2}};
    EXPECT_EQ(ContourCrossing::First(pts), EveryPair(pts));
}

}  // namespace
