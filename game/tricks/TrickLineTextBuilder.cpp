/*
 * Builds the words for a line and its scores from plain values, keeping no state of its own. Parts
 * words one segment, Compose joins the segments with " to ", and Tidy cleans up the spacing.
 * Pieces carry their own trailing spaces, so joined text can hold double spaces until Tidy has
 * run.
 */
#include "game/tricks/TrickLineTextBuilder.h"

#include <cctype>
#include <cstdio>
#include <utility>

namespace dirtline {

namespace {

const char* RepeatWord(int num) {
    switch (num) {
        case 1: return "";
        case 2: return "Double ";
        case 3: return "Triple ";
        case 4: return "Quad ";
        default: return "Insane ";
    }
}

// Zero or fewer flips must stop here, because RepeatWord would answer "Insane " for them. Two give
// "Double Backflip", and five or more give "Insane Backflip".
std::string FlipText(int num, const char* flip) {
    if (num <= 0) return {};
    return std::string(RepeatWord(num >= 5 ? 5 : num)) + flip;
}

}  // namespace

std::string TrickLineTextBuilder::BackflipText(int num) { return FlipText(num, "Backflip"); }
std::string TrickLineTextBuilder::FrontflipText(int num) { return FlipText(num, "Frontflip"); }
std::string TrickLineTextBuilder::RepeatingTrickText(int num) { return RepeatWord(num); }

TrickLineTextBuilder::SegmentParts TrickLineTextBuilder::Parts(const TrickSegment& segment, std::string separator) {
    SegmentParts parts;
    parts.separator = std::move(separator);
    // Two spin turns read "720 ".
    if (segment.numSpins > 0) parts.spinText = std::to_string(segment.numSpins * 360) + " ";
    if (segment.numBackflips > 0) parts.backflipText = BackflipText(segment.numBackflips) + " ";
    if (segment.numFrontflips > 0) parts.frontflipText = FrontflipText(segment.numFrontflips) + " ";
    for (size_t i = 0; i < segment.tricks.size(); ++i) {
        if (i > 0) parts.trickText += " to ";
        parts.trickText += segment.tricks[i].trickName;
    }
    return parts;
}

std::string TrickLineTextBuilder::Compose(const TrickLine& line, const TrickSegment& currentSegment) {
    std::string result;
    for (size_t i = 0; i < line.size(); ++i) result += Parts(line[i], i == 0 ? "" : " to ").Piece();
    // When no segment is finished yet, the open one gets a plain space instead of " to ", so the
    // text does not begin with a joining word.
    result += Parts(currentSegment, line.empty() ? " " : " to ").Piece();
    return result;
}

std::string TrickLineTextBuilder::KeepLastTwoLines(const std::string& text, const std::vector<std::string>& wrappedLines) {
    if (wrappedLines.size() <= 2) return text;
    // The wrapped rows come without a guaranteed space between them, so one is put in.
    return "... " + wrappedLines[wrappedLines.size() - 2] + " " + wrappedLines.back();
}

// Works on pairs in a single pass, so three spaces in a row come out as two. The result is also
// lower-cased: "Double Backflip" becomes "double backflip".
std::string TrickLineTextBuilder::Tidy(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == ' ' && i + 1 < text.size() && text[i + 1] == ' ') {
            out += ' ';
            ++i;  // the pair becomes one space; the scan goes on after it
            continue;
        }
        out += text[i];
    }
    // std::tolower is undefined for negative values other than EOF, hence the cast through
    // unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string TrickLineTextBuilder::TrickScoreText(int score, float trickMultiplier) {
    // An empty text for zero is what lets the controller blank the label by showing a score of 0.
    if (score == 0) return {};
    std::string text = std::to_string(score);
    // The exact comparison works because a reset assigns 1.0f itself. A score of 1500 at 1.4 reads
    // "1500 x1.4"; at 1.0 it is just "1500".
    if (trickMultiplier != 1.0f) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, " x%.1f", static_cast<double>(trickMultiplier));
        text += buffer;
    }
    return text;
}

std::string TrickLineTextBuilder::LevelScoreText(int score) { return std::to_string(score); }

}  // namespace dirtline
