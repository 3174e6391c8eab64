#pragma once
// The words of the line being ridden: each segment reads as its spins, back flips, front flips
// and named tricks, and segments are joined by " to " ("360 barspin to backflip"). Also the
// number formats of the line score and the level score labels.
#include <string>
#include <vector>

#include "game/trick-catalogue/TrickSegment.h"

namespace dirtline {

class TrickLineTextBuilder {
public:
    // The parts of one segment's piece of the line text.
    struct SegmentParts {
        std::string separator;     // "" for the first finished segment, " to " after others
        std::string spinText;      // "720 " when the segment has two spin turns
        std::string backflipText;  // "Double Backflip "
        std::string frontflipText;
        std::string trickText;     // the named tricks joined by " to "
        std::string Piece() const { return separator + spinText + backflipText + frontflipText + trickText; }
    };

    static std::string BackflipText(int num);
    static std::string FrontflipText(int num);
    // "", "Double ", "Triple ", "Quad " or "Insane " for a repeat count.
    static std::string RepeatingTrickText(int num);

    static SegmentParts Parts(const TrickSegment& segment, std::string separator);
    // The finished segments in order, then the one being filled, before any wrapping limit.
    // The separator of the segment being filled is " to " after finished segments and a single
    // space otherwise.
    static std::string Compose(const TrickLine& line, const TrickSegment& currentSegment);
    // When the label wraps the text onto more than two lines, only the last two are kept,
    // after "... ". Fewer lines leave the text as it is.
    static std::string KeepLastTwoLines(const std::string& text, const std::vector<std::string>& wrappedLines);
    // Every double space made single (one pass, left to right), then lower case.
    static std::string Tidy(const std::string& text);

    // The line score label: empty for 0, else the score, and " x1.2" when the multiplier is
    // not exactly 1.
    static std::string TrickScoreText(int score, float trickMultiplier);
    static std::string LevelScoreText(int score);
};

}  // namespace dirtline
