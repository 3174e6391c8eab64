/*
 * Shows each message with two sequences started together: one waits out the delay, sets the label
 * and plays the tween in, the other waits the same delay plus the showing time and plays it back
 * out. The flag topTextVisible is the lock on the line: TweenIn takes it as soon as a message is
 * accepted, even before anything shows, and the leaving sequences release it. Messages refused by
 * the lock sit in the game manager's queue until ShowNextQueued, polled every frame, finds the
 * line free.
 */
#include "game/hud/TopTextChannel.h"

#include "engine/ui/UI.h"
#include "game/hud/HudLookups.h"
#include "game/hud/HudMessages.h"
#include "game/hud/UIController.h"

namespace dirtline {

using hud::Manager;

namespace {
constexpr float crashMessageDelay = 0.3f;
constexpr float topTextShownSeconds = 1.5f;
constexpr float topTextLeaveSeconds = 0.3f;
constexpr float topTextCutSeconds = 0.2f;
}  // namespace

void TopTextChannel::PlaceAtStart() {
    if (ui_.topText && ui_.challengeText_In)
        ui_.topText->transform().SetPosition(ui_.challengeText_In->transform().position());
}

void TopTextChannel::TweenIn(const std::string& text, float d) {
    if (ui_.topTextVisible) {
        if (GameManager* gm = Manager()) gm->messageQueue.emplace_back(text, d);
        return;
    }
    ui_.topTextVisible = true;
    PlaceAtStart();
    ui_.StartSequence("TweenTopTextWithDelay", TweenTopTextWithDelay(text, d));
    // Both sequences get the same d, so they stay in step: with d = 0.3 the text enters at 0.3 s,
    // starts to leave at 1.8 s and frees the line at 2.1 s.
    ui_.StartSequence("TopTextTweenOut", TopTextTweenOut(d));
}

// The text is taken by value because the sequence goes on after the caller's string may be gone.
engine::Sequence TopTextChannel::TweenTopTextWithDelay(std::string text, float d) {
    GameManager* gm = Manager();
    const bool orangeText = gm && gm->topTextShouldBeOrange;
    if (ui_.topTextLabel) ui_.topTextLabel->color = orangeText ? UIController::orange : UIController::white;
    // The orange request is used up by one message, so the next is white unless it is asked for
    // again.
    if (gm) gm->topTextShouldBeOrange = false;
    if (d > 0.0f) co_await engine::RealSeconds(d);  // no delay: this frame
    if (ui_.topTextBackground) ui_.topTextBackground->SetEnabled(gm && !gm->inGameButtonsEnabled);
    if (ui_.topTextLabel) ui_.topTextLabel->text = text;
    if (ui_.topTextTween) {
        ui_.topTextTween->Play(true);
        ui_.topTextTween->ResetToBeginning();
    }
}

engine::Sequence TopTextChannel::TopTextTweenOut(float delay) {
    co_await engine::RealSeconds(delay + topTextShownSeconds);
    if (ui_.topTextTween) ui_.topTextTween->PlayReverse();
    co_await engine::RealSeconds(topTextLeaveSeconds);
    if (ui_.topTextLabel) ui_.topTextLabel->color = UIController::white;
    ui_.topTextVisible = false;
    ui_.pauseMessageVisible = false;
}

// The line stays taken until the cut has run its 0.2 s, so a TweenIn made straight after this call
// is queued, not shown.
void TopTextChannel::TweenOutNow() {
    if (!ui_.topTextVisible) return;
    ui_.StopSequence("TweenTopTextWithDelay");
    ui_.StartSequence("TopTextTweenOutImmediate", TopTextTweenOutImmediate());
}

engine::Sequence TopTextChannel::TopTextTweenOutImmediate() {
    ui_.StopSequence("TopTextTweenOut");
    if (ui_.topTextTween) ui_.topTextTween->PlayReverse();
    co_await engine::RealSeconds(topTextCutSeconds);
    ui_.topTextVisible = false;
    ui_.pauseMessageVisible = false;
}

void TopTextChannel::ClearQueue() {
    if (GameManager* gm = Manager()) gm->messageQueue.clear();
}

void TopTextChannel::Replace(const std::string& text) {
    if (ui_.topTextVisible) TweenOutNow();
    TweenIn(text, 0.0f);
}

void TopTextChannel::Crash() {
    if (ui_.isTutorialLevel) return;
    TweenOutNow();
    TweenIn(ui_.RandomNegativeMessage(), crashMessageDelay);
}

void TopTextChannel::Challenge(int type) {
    const std::string text = HudMessages::ChallengeText(type);
    if (!text.empty()) TweenIn(text, 0.0f);
}

void TopTextChannel::ShowNextQueued() {
    GameManager* gm = Manager();
    if (!gm || ui_.topTextVisible || gm->messageQueue.empty()) return;
    if (ui_.challengePanel && ui_.challengePanel->enabled()) return;
    // Copied out before the erase, which destroys the queue's own entry.
    auto [text, delay] = gm->messageQueue.front();
    gm->messageQueue.erase(gm->messageQueue.begin());
    TweenIn(text, delay);
}

void TopTextChannel::ResetNow() {
    // A sequence left running would later clear topTextVisible under a newer message.
    ui_.StopSequence("TweenTopTextWithDelay");
    ui_.StopSequence("TopTextTweenOut");
    ui_.StopSequence("TopTextTweenOutImmediate");
    if (ui_.topTextTween) {
        ui_.topTextTween->Play(true);
        ui_.topTextTween->ResetToBeginning();
        ui_.topTextTween->SetEnabled(false);
    }
    PlaceAtStart();
    ui_.topTextVisible = false;
}

}  // namespace dirtline
