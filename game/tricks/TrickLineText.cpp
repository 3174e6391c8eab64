/*
 * Puts the line's words and scores on the labels and fades the words in and out. The wording comes
 * from TrickLineTextBuilder; this code measures it against the label and shortens it to fit.
 * Labels are looked up by name at Start, and one that is not found is skipped. The fade out is a
 * delayed sequence, which a new line cancels.
 */
#include "game/tricks/TrickLineText.h"

#include "engine/ui/TweenAlpha.h"
#include "engine/ui/UILabel.h"
#include "game/tricks/TrickLineTextBuilder.h"

namespace dirtline {

namespace {
constexpr int shownRows = 2;
constexpr int maxShortenings = 4;
}  // namespace

// These two methods can also be reached by message name, not only by direct calls.
TrickLineText::TrickLineText() {
    Answers("MoveTrickTextOut", &TrickLineText::MoveTrickTextOut);
    Answers("AddTrickText", &TrickLineText::AddTrickText);
}

void TrickLineText::Start() { FindLabels(); }

void TrickLineText::FindLabels() {
    if (!trickListObject) trickListObject = engine::GameObject::Find("trickList1");
    if (!trickList && trickListObject) trickList = trickListObject->GetComponent<engine::UILabel>();
    if (!trickList_end) trickList_end = engine::GameObject::Find("trickList_end");
    if (!scoreText)
        if (engine::GameObject* o = engine::GameObject::Find("scoreText")) scoreText = o->GetComponent<engine::UILabel>();
    if (!levelScore)
        if (engine::GameObject* o = engine::GameObject::Find("levelScore")) levelScore = o->GetComponent<engine::UILabel>();
}

// Uses the multiplier stored here, so the caller must update trickMultiplier before the score for
// the two to agree.
void TrickLineText::SetTrickScore(int score) {
    if (scoreText) scoreText->text = TrickLineTextBuilder::TrickScoreText(score, trickMultiplier);
}

void TrickLineText::SetLevelScore(int score) {
    if (levelScore) levelScore->text = TrickLineTextBuilder::LevelScoreText(score);
}

// The composed text and its parts are stored before the label is checked, so they stay current
// even without one.
void TrickLineText::CreateCurrentTrickText(const TrickSegment& currentSegment, const TrickLine& line) {
    finalText = TrickLineTextBuilder::Compose(line, currentSegment);
    TrickLineTextBuilder::SegmentParts parts = TrickLineTextBuilder::Parts(currentSegment, line.empty() ? " " : " to ");
    segmentContinutation = parts.separator;
    spinText = parts.spinText;
    backflipText = parts.backflipText;
    frontflipText = parts.frontflipText;
    currentTrickText = parts.trickText;
    numSpins = currentSegment.numSpins;
    numBackflips = currentSegment.numBackflips;
    numFrontflips = currentSegment.numFrontflips;
    if (!trickList) return;
    // The label's own wrapping decides what fits: a line too long for two rows keeps its end,
    // the newest tricks. The rows are counted with the label's row limit lifted, since a label
    // cut to two rows would never show the third. Should "... " itself push the kept end onto
    // a third row, it is cut again from its front.
    const int rowLimit = trickList->maxLineCount;
    trickList->maxLineCount = 0;
    trickList->text = finalText;
    // Text wrapped into five rows becomes "... " plus rows four and five, and is then measured
    // again. The pass limit guarantees an end even if the text never fits.
    for (int pass = 0; pass < maxShortenings && trickList->lineCount() > shownRows; ++pass)
        trickList->text = TrickLineTextBuilder::KeepLastTwoLines(trickList->text, trickList->WrappedLines());
    // The limit is put back once measuring is done, so the label again cuts whatever is still too
    // long.
    trickList->maxLineCount = rowLimit;
    trickList->text = TrickLineTextBuilder::Tidy(trickList->text);
}

void TrickLineText::TrickTweenIn() {
    // Without this, a line begun within a second of the last one would be faded out by the old
    // line's sequence.
    StopSequence("TrickTweenOutWithDelay");
    // Small screens need no fade in, since their text is emptied and the label is never faded out.
    if (!isIphone4 && trickListObject) engine::TweenAlpha::Begin(*trickListObject, fadeDuration, 1.0f);
}

void TrickLineText::TrickTweenOut() { StartSequence("TrickTweenOutWithDelay", TrickTweenOutWithDelay()); }

engine::Sequence TrickLineText::TrickTweenOutWithDelay() {
    // The wait leaves the finished line readable, and it is the time in which TrickTweenIn can
    // still cancel the fade.
    co_await engine::Seconds(fadeOutDelay);
    if (isIphone4) {
        if (trickList) trickList->text.clear();
    } else if (trickListObject) {
        engine::TweenAlpha::Begin(*trickListObject, fadeDuration, 0.0f);
    }
}

std::string TrickLineText::BackflipText(int num) const { return TrickLineTextBuilder::BackflipText(num); }
std::string TrickLineText::FrontflipText(int num) const { return TrickLineTextBuilder::FrontflipText(num); }
std::string TrickLineText::RepeatingTrickText(int num) const { return TrickLineTextBuilder::RepeatingTrickText(num); }

void TrickLineText::AddTrickText(const std::string& text) {
    if (trickList) trickList->text = text;
}

void TrickLineText::MoveTrickTextOut() {
    // The list jumps to the end marker's position at once, with no tween.
    if (trickListObject && trickList_end)
        trickListObject->transform().SetPosition(trickList_end->transform().position());
}

}  // namespace dirtline
