/*
 * Compares two lines strictly: LinesMatch walks the segments in step and Matches decides each
 * pair, so a single differing count or trick fails the whole line.
 */
#include "game/trick-catalogue/TrickSegment.h"

#include <algorithm>
#include <utility>

namespace dirtline {

TrickSegment::TrickSegment(int numFrontflips_, int numBackflips_, int numSpins_, std::vector<Trick> tricks_,
                           bool isPopulated_)
    : numFrontflips(numFrontflips_),
      numBackflips(numBackflips_),
      numSpins(numSpins_),
      tricks(std::move(tricks_)),
      isPopulated(isPopulated_) {}

// The std::equal form with both end iterators also checks lengths, so a list that is only the
// beginning of the other does not match. isPopulated takes no part.
bool TrickSegment::Matches(const TrickSegment& other) const {
    return numBackflips == other.numBackflips && numFrontflips == other.numFrontflips &&
           numSpins == other.numSpins &&
           std::equal(tricks.begin(), tricks.end(), other.tricks.begin(), other.tricks.end(),
                      [](const Trick& a, const Trick& b) { return a.SameTrick(b); });
}

bool LinesMatch(const TrickLine& performed, const TrickLine& target) {
    return std::equal(performed.begin(), performed.end(), target.begin(), target.end(),
                      [](const TrickSegment& a, const TrickSegment& b) { return a.Matches(b); });
}

}  // namespace dirtline
