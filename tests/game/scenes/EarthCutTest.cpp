// The earth under a level is cut around the region its baked light reaches; the pieces must
// fill the earth exactly, once, with only the first of them inside that region.
#include <gtest/gtest.h>

#include "game/scenes/EarthCut.h"

using dirtline::EarthCut;

namespace {

double Volume(const EarthCut::Piece& p) {
    const glm::dvec3 d = glm::dvec3(p.hi) - glm::dvec3(p.lo);
    return d.x * d.y * d.z;
}

// The volume two boxes share (0 when they only touch).
double Shared(const glm::vec3& aLo, const glm::vec3& aHi, const glm::vec3& bLo, const glm::vec3& bHi) {
    const glm::dvec3 d = glm::max(glm::dvec3(0.0), glm::dvec3(glm::min(aHi, bHi)) - glm::dvec3(glm::max(aLo, bLo)));
    return d.x * d.y * d.z;
}

}  // namespace

TEST(EarthCut, PiecesFillTheEarthOnceWithOnlyTheFirstInsideTheKeptRegion) {
    const glm::vec3 lo(-766, -200, -40), hi(766, 200, 40);
    struct Case {
        const char* name;
        glm::vec3 keepLo, keepHi;
        size_t pieces;
    };
    const Case cases[] = {
        // A level's light: the top few metres, near the riding plane, over the track's length.
        {"a corner strip", {-380, 196.9f, -45}, {360, 240, -26}, 5},
        {"a block inside", {-10, -10, -10}, {10, 10, 10}, 7},
        {"all of it and more", {-900, -300, -50}, {900, 300, 50}, 1},
        {"beside it", {800, -10, -10}, {900, 10, 10}, 1},
        {"touching its top only", {-10, 200, -10}, {10, 220, 10}, 1},
    };
    const double whole = Volume({lo, hi});
    for (const Case& c : cases) {
        const auto pieces = EarthCut::Around(lo, hi, c.keepLo, c.keepHi);
        ASSERT_EQ(pieces.size(), c.pieces) << c.name;
        double sum = 0.0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const auto& p = pieces[i];
            EXPECT_GT(Volume(p), 0.0) << c.name << ": piece " << i << " has no thickness";
            EXPECT_TRUE(glm::all(glm::greaterThanEqual(p.lo, lo)) && glm::all(glm::lessThanEqual(p.hi, hi)))
                << c.name << ": piece " << i << " leaves the earth";
            sum += Volume(p);
            for (size_t j = i + 1; j < pieces.size(); ++j)
                EXPECT_EQ(Shared(p.lo, p.hi, pieces[j].lo, pieces[j].hi), 0.0) << c.name << ": pieces overlap";
            if (i > 0) {
                EXPECT_EQ(Shared(p.lo, p.hi, c.keepLo, c.keepHi), 0.0) << c.name << ": piece " << i << " reaches into the kept region";
            }
        }
        EXPECT_NEAR(sum, whole, whole * 1e-9) << c.name;
        if (pieces.size() == 1) {
            EXPECT_EQ(pieces[0].lo, lo) << c.name;
            EXPECT_EQ(pieces[0].hi, hi) << c.name;
        } else {
            EXPECT_NEAR(Volume(pieces[0]), Shared(lo, hi, c.keepLo, c.keepHi), 1e-6) << c.name;
        }
    }
}
