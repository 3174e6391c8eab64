/*
 * Checks the trick line's wording from two sides. The builder tests feed hand-made segments
 * straight to the text functions and compare the strings. The label tests drive the score
 * controller and read what reaches the label, first the wording as the line grows and is cut to
 * two rows, then its alpha as frames pass. Frames last a sixtieth of a second, so the frame counts
 * in the fade tests stand for times.
 */
#include <string>
#include <vector>

#include "ScoreFixture.h"
#include "engine/ui/TweenAlpha.h"
#include "game/tricks/TrickLineTextBuilder.h"

namespace dirtline::testing {
namespace {

const Trick& T(int id) { return *TrickCatalogue::Find(id); }

// Builds a segment from flip and spin counts and trick ids, so that a case can state a line
// without playing it. Each id must be in the catalogue, as T dereferences what Find returns.
TrickSegment Segment(int front, int back, int spins, std::vector<int> ids) {
    std::vector<Trick> tricks;
    for (int id : ids) tricks.push_back(T(id));
    return TrickSegment(front, back, spins, tricks, true);
}

TEST(TrickLineTextBuilderTest, ComposesSegmentsInTheirFixedOrder) {
    struct Case {
        const char* name;
        TrickLine finished;
        TrickSegment current;
        const char* shown;  // after tidying
    };
    // The spaces at the ends are part of the expected text: a lone trick keeps the one before it,
    // and a flip or spin with no trick after it keeps the one behind it.
    const std::vector<Case> cases = {
        {"one held trick alone", {}, Segment(0, 0, 0, {15}), " table"},
        {"spins, flips then tricks whatever the order done", {}, Segment(1, 0, 2, {29}), " 720 frontflip tailwhip"},
        {"finished then current segment", {Segment(0, 0, 1, {24})}, Segment(0, 1, 0, {}), "360 barspin to backflip "},
        {"manual and grind, then air",
         {Segment(0, 0, 0, {9, 6})},
         Segment(0, 0, 0, {24}),
         "manual to 50-50 to barspin"},
        {"five backflips", {}, Segment(0, 5, 0, {}), " insane backflip "},
        {"a segment of spins only before another", {Segment(0, 0, 3, {})}, Segment(0, 0, 0, {40}),
         "1080 to double bikeflip"},
        {"three segments", {Segment(0, 0, 0, {4}), Segment(2, 1, 0, {})}, Segment(0, 0, 0, {10}),
         "icepick to backflip double frontflip to nose manual"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TrickLineTextBuilder::Tidy(TrickLineTextBuilder::Compose(c.finished, c.current)), c.shown);
    }
}

TEST(TrickLineTextBuilderTest, CountWordsAndNumberFormats) {
    const std::vector<std::pair<int, std::string>> flips = {
        {0, ""}, {1, "Backflip"}, {2, "Double Backflip"}, {3, "Triple Backflip"}, {4, "Quad Backflip"},
        {5, "Insane Backflip"}, {9, "Insane Backflip"}};
    for (auto& [n, text] : flips) EXPECT_EQ(TrickLineTextBuilder::BackflipText(n), text) << n;
    EXPECT_EQ(TrickLineTextBuilder::FrontflipText(3), "Triple Frontflip");
    EXPECT_EQ(TrickLineTextBuilder::RepeatingTrickText(1), "");
    EXPECT_EQ(TrickLineTextBuilder::RepeatingTrickText(4), "Quad ");
    // Only a count of 1 gives no word here; 0 falls through to the top word, unlike BackflipText,
    // where 0 gives no text.
    EXPECT_EQ(TrickLineTextBuilder::RepeatingTrickText(0), "Insane ");

    EXPECT_EQ(TrickLineTextBuilder::TrickScoreText(0, 1.4f), "");
    EXPECT_EQ(TrickLineTextBuilder::TrickScoreText(4500, 1.0f), "4500");
    float m = 1.0f;
    for (int i = 0; i < 5; ++i) m += 0.2f;  // as the score controller builds it
    // Repeated float additions may land a hair off 2, so the text has to come from rounding to one
    // decimal and not from an exact value.
    EXPECT_EQ(TrickLineTextBuilder::TrickScoreText(900, m), "900 x2.0");
    EXPECT_EQ(TrickLineTextBuilder::TrickScoreText(4500, 1.2f), "4500 x1.2");
    EXPECT_EQ(TrickLineTextBuilder::LevelScoreText(0), "0");
    // Pairs of spaces are replaced in a single pass: two become one, but three become two, since
    // the pass does not look again at what it wrote.
    EXPECT_EQ(TrickLineTextBuilder::Tidy("A  B   C"), "a b  c");
}

TEST(TrickLineTextBuilderTest, KeepsTheLastTwoWrappedLines) {
    EXPECT_EQ(TrickLineTextBuilder::KeepLastTwoLines("a b", {"a", "b"}), "a b");
    // With three wrapped rows the first is dropped, and the last two are joined by a space behind
    // the dots. Two rows or fewer return the whole text, as above.
    EXPECT_EQ(TrickLineTextBuilder::KeepLastTwoLines("a b c d", {"a", "b", "c d"}), "... b c d");
}

using TrickLineTextTest = ScoreFixture;

TEST_F(TrickLineTextTest, LabelShowsTheLineAsItGrows) {
    score->StartSpin(T(1));
    EXPECT_EQ(trickList->text, " 360 ");
    score->SingleTrick(T(24));
    EXPECT_EQ(trickList->text, " 360 barspin");
    score->StartGrind(T(6));
    EXPECT_EQ(trickList->text, "360 barspin to 50-50");
    score->SingleTrick(T(39));
    // Swaps the bikeflip for its double in place; adding it as another trick would show both.
    score->ReplaceLoopableTrick(T(40));
    EXPECT_EQ(trickList->text, "360 barspin to 50-50 to double bikeflip");
    // The spin belongs to the first segment, which is finished, so the segment now being built
    // counts none.
    EXPECT_EQ(lineText->numSpins, 0);
    EXPECT_EQ(lineText->currentTrickText, "Double Bikeflip");
}

TEST_F(TrickLineTextTest, ALineTooLongForTwoRowsKeepsItsEnd) {
    for (int i = 0; i < 12; ++i) score->SingleTrick(T(i % 2 ? 29 : 24));
    const std::string full = score->CurrentLineText();
    // Puts the uncut line on the label only to ask how it wraps at this width and font size. The
    // next trick writes the label anew.
    trickList->text = full;
    const std::vector<std::string> wrapped = trickList->WrappedLines();
    ASSERT_GT(wrapped.size(), 2u) << "the test line must be long enough to wrap past two rows";
    score->SingleTrick(T(34));
    const std::string shown = trickList->text;
    EXPECT_EQ(shown.rfind("... ", 0), 0u) << shown;
    EXPECT_LT(shown.size(), score->CurrentLineText().size());
    // What is left is the end of the whole line, in lower case.
    const std::string tail = shown.substr(4);
    const std::string whole = score->CurrentLineText();
    EXPECT_EQ(whole.substr(whole.size() - tail.size()), tail);
    EXPECT_EQ(tail.substr(tail.size() - 6), "decade");
}

TEST_F(TrickLineTextTest, TextFadesInAtTheFirstTrickAndOutASecondAfterTheLine) {
    engine::GameObject* object = lineText->trickListObject;
    ASSERT_NE(object, nullptr);
    // Starts from invisible, so that full alpha ten frames later can only come from the fade in.
    trickList->SetAlpha(0.0f);
    score->SingleTrick(T(15));
    rt.RunFrames(10);
    EXPECT_NEAR(trickList->alpha(), 1.0f, 1e-4f);
    LandAndScore();
    rt.RunFrames(30);
    EXPECT_NEAR(trickList->alpha(), 1.0f, 1e-4f);
    // A line begun within the second keeps the text up.
    InAir();
    score->SingleTrick(T(24));
    // With the 32 frames before it this passes the first line's full second, so a fade out still
    // pending from that line would show here.
    rt.RunFrames(50);
    EXPECT_NEAR(trickList->alpha(), 1.0f, 1e-4f);
    LandAndScore();
    rt.RunFrames(70);
    EXPECT_NEAR(trickList->alpha(), 0.0f, 1e-4f);
}

TEST_F(TrickLineTextTest, SmallScreensEmptyTheTextInsteadOfFading) {
    lineText->isIphone4 = true;
    trickList->SetAlpha(1.0f);
    score->SingleTrick(T(15));
    LandAndScore();
    // Two frames of landing and 61 more take the wait just past its second.
    rt.RunFrames(61);
    EXPECT_EQ(trickList->text, "");
    EXPECT_FLOAT_EQ(trickList->alpha(), 1.0f);
}

}  // namespace
}  // namespace dirtline::testing
