#pragma once
// One segment of a line: a run of tricks of one family (air, or grinds and manuals), with the
// flips and spin turns counted and the named tricks listed in the order they were done.
// Challenge targets and trick-run goals are lines of the same shape.
#include <vector>

#include "game/trick-catalogue/Trick.h"

namespace dirtline {

class TrickSegment {
public:
    int numFrontflips = 0;
    int numBackflips = 0;
    int numSpins = 0;          // spin turns ("360")
    std::vector<Trick> tricks;  // a looped trick's entry is replaced in place as it loops
    bool isPopulated = false;   // something has been added

    TrickSegment() = default;
    TrickSegment(int numFrontflips, int numBackflips, int numSpins, std::vector<Trick> tricks, bool isPopulated);

    // Same counts, and the same trick ids in the same order.
    bool Matches(const TrickSegment& other) const;
};

// A line is an ordered list of segments.
using TrickLine = std::vector<TrickSegment>;

// Segment by segment, in order, with nothing extra on either side.
bool LinesMatch(const TrickLine& performed, const TrickLine& target);

}  // namespace dirtline
