/*
 * Slides the help panel in and out and keeps overlayActive set for as long as any of it is on
 * screen. TweenOut restarts time and starts a sequence that does the final hiding.
 */
#include "game/hud/TrickHowToPanel.h"

#include "engine/ui/UI.h"
#include "game/hud/HudLookups.h"
#include "game/hud/UIController.h"

namespace dirtline {

namespace {
constexpr float trickHowToCloseSeconds = 0.4f;
constexpr float buttonsBackDelay = 0.15f;
}  // namespace

void TrickHowToPanel::TweenIn() {
    UIController& ui = ui_;
    ui.controls().FadeOut();
    ui.overlayActive = true;
    if (ui.trickHowToPanel) ui.trickHowToPanel->SetEnabled(true);
    if (ui.trickHowToTween) ui.trickHowToTween->PlayForward();
}

void TrickHowToPanel::TweenOut() {
    UIController& ui = ui_;
    if (ui.trickHowToTween) ui.trickHowToTween->PlayReverse();
    engine::Time::timeScale = 1.0f;
    hud::SetPaused(false);
    ui.controls().StartEnableButtons(buttonsBackDelay);
    if (!ui.isTutorialLevel) ui.panels().ResetLevelPanel();
    ui.StartSequence("DisableTrickHowToPanelWithDelay", DisableTrickHowToPanelWithDelay());
}

engine::Sequence TrickHowToPanel::DisableTrickHowToPanelWithDelay() {
    // This wait uses engine::Seconds, not RealSeconds; TweenOut has put the time scale back to 1
    // before starting it.
    co_await engine::Seconds(trickHowToCloseSeconds);
    ui_.overlayActive = false;
    // Hidden only after the wait, or the reverse slide would not be seen.
    if (ui_.trickHowToPanel) ui_.trickHowToPanel->SetEnabled(false);
    if (ui_.trickHowToTween) ui_.trickHowToTween->SetEnabled(false);
}

}  // namespace dirtline
