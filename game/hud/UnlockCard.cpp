/*
 * Shows the unlock card and later hands over to the end-of-level panel. TweenIn fills the labels,
 * enables the panel and plays its tween forward; Dismiss plays the same tween in reverse and
 * starts the sequence that disables the panel. The unlockCardWaiting flag on the UIController
 * joins the two: TweenIn sets it, and Dismiss does nothing without it.
 */
#include "game/hud/UnlockCard.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/UI.h"
#include "game/hud/UIController.h"

namespace dirtline {

namespace {
constexpr float unlockCardCloseSeconds = 0.5f;
}  // namespace

void UnlockCard::TweenIn(const std::string& headline, const std::string& details) {
    UIController& ui = ui_;
    if (ui.cheerNoise) ui.cheerNoise->Play();
    if (ui.challengeUnlockHeadline) ui.challengeUnlockHeadline->text = headline;
    if (ui.challengeUnlockDetails) ui.challengeUnlockDetails->text = details;
    // Cleared only after the labels have their text, because headline and details are references
    // and may name these very strings.
    ui.unlockHeader.clear();
    ui.unlockDetails.clear();
    if (ui.challengePanel) ui.challengePanel->SetEnabled(true);
    if (ui.challengeNotificationObjTween) {
        ui.challengeNotificationObjTween->delay = 0.0f;
        ui.challengeNotificationObjTween->PlayForward();
    }
    ui.unlockCardWaiting = true;
}

void UnlockCard::Dismiss() {
    UIController& ui = ui_;
    // A second OKAY while the card slides away would run the end of the level again.
    if (!ui.unlockCardWaiting) return;
    ui.unlockCardWaiting = false;
    engine::Log::Info("hud", "Dismiss Unlock Message");
    if (ui.challengeNotificationObjTween) {
        ui.challengeNotificationObjTween->delay = 0.0f;
        ui.challengeNotificationObjTween->PlayReverse();
    }
    // The panel stays enabled for unlockCardCloseSeconds; disabling it right here would cut off
    // the reversed tween.
    ui.StartSequence("DisableChallengePanelWithDelay", DisableChallengePanelWithDelay());
    ui.panels().LevelPanelEndOfLevelSequence();
    ui.EndOfLevelTweenIn();
}

engine::Sequence UnlockCard::DisableChallengePanelWithDelay() {
    co_await engine::Seconds(unlockCardCloseSeconds);
    if (ui_.challengePanel) ui_.challengePanel->SetEnabled(false);
}

}  // namespace dirtline
