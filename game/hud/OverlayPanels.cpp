/*
 * Switches the level panel and the button panel on, slides them between marker objects and
 * switches them off again once they are out. An entry raises overlayActive, which PanelKeys reads
 * to know that a panel covers play, has PanelButtons choose the buttons where the set changes, and
 * starts the slide. An exit slides the panels back, restores time through ReturnToPlay and leaves
 * a sequence on the UIController to disable them. That sequence waits in game time, so an exit has
 * to put the time scale back or the panels would stay on.
 */
#include "game/hud/OverlayPanels.h"

#include "engine/ui/UI.h"
#include "game/hud/HudLookups.h"
#include "game/hud/InGameMenuController.h"
#include "game/hud/UIController.h"

namespace dirtline {

using hud::SetPanelEnabled;

namespace {
constexpr float praiseDelay = 0.4f;
constexpr float buttonsBackDelay = 0.15f;
constexpr float pauseButtonsInSeconds = 0.3f;
constexpr float pauseButtonsOutSeconds = 0.2f;
constexpr float middleTextInSeconds = 0.35f;
constexpr float middleTextOutSeconds = 0.3f;
// Equal to the button panel's slide out, so that panel is switched off just as its slide ends.
constexpr float pausePanelsCloseSeconds = 0.2f;
// Outlasts the level panel's 0.3 s slide out, so the panel has finished leaving when it is
// switched off.
constexpr float levelDetailsCloseSeconds = 0.5f;
constexpr float levelDetailsInDelay = 0.01f;
// At normal speed the end of a level runs like this: the buttons slide from 0 to 0.3 s, the level
// panel from 0.1 to 0.45 s, and the praise is due at 0.4 s.
constexpr float endOfLevelPanelDelay = 0.1f;
constexpr const char* pausedText = "Paused!";
}  // namespace

// Tweens from one marker's transform to the other's; if the panel or a marker is missing, nothing
// moves. Callers ease out on the way in and move linearly on the way out.
void OverlayPanels::SlidePanel(engine::GameObject* panel, engine::GameObject* from, engine::GameObject* to,
                               float seconds, bool easeOut) {
    if (!panel || !from || !to) return;
    auto* tween = engine::TweenTransform::Begin(*panel, seconds, &from->transform(), &to->transform());
    tween->method = easeOut ? engine::UITweener::Method::EaseOut : engine::UITweener::Method::Linear;
    tween->delay = 0.0f;
    // Without this a slide would stand still whenever the time scale is 0.
    tween->ignoreTimeScale = true;
}

void OverlayPanels::ResetLevelPanel() {
    if (ui_.menuController && ui_.menuController->enabled()) ui_.menuController->ResetDisplayedInfo();
}

void OverlayPanels::LevelPanelEndOfLevelSequence() {
    if (ui_.menuController && ui_.menuController->enabled()) ui_.menuController->EndOfLevelSequence();
}

// --- Start-of-level details ---

void OverlayPanels::StartOfLevelDetailsImmediate() {
    UIController& ui = ui_;
    // PanelKeys takes this collider being enabled as the sign that the details are up, so it has
    // to follow the panel in and out.
    if (auto* catcher = ui.GetComponent<engine::UIBoxCollider>()) catcher->SetEnabled(true);
    // The controls stay out while the level panel is up.
    ui.controls().HideForStartOfLevel();
    ui.overlayActive = true;
    SetPanelEnabled(ui.middleText, true);
    // No tween here: the panel is put straight where the slide of LevelDetailsAfterFade would end.
    if (ui.middleText && ui.middleTextEndPos) ui.middleText->transform().SetPosition(ui.middleTextEndPos->transform().position());
}

// The collider goes on and the controls start to fade at once; the panel and overlayActive follow
// after the 0.01 s wait.
void OverlayPanels::StartLevelDetailsTweenIn() {
    if (auto* catcher = ui_.GetComponent<engine::UIBoxCollider>()) catcher->SetEnabled(true);
    ui_.controls().FadeOut();
    ui_.StartSequence("StartLevelDetailsTweenIn", LevelDetailsAfterFade());
}

engine::Sequence OverlayPanels::LevelDetailsAfterFade() {
    co_await engine::Seconds(levelDetailsInDelay);
    ui_.overlayActive = true;
    SetPanelEnabled(ui_.middleText, true);
    SlidePanel(ui_.middleText, ui_.middleTextStartPos, ui_.middleTextEndPos, middleTextInSeconds, true);
}

void OverlayPanels::TweenOutStartDetails() {
    UIController& ui = ui_;
    if (auto* catcher = ui.GetComponent<engine::UIBoxCollider>()) catcher->SetEnabled(false);
    ui.topTextChannel().PlaceAtStart();
    ui.topTextVisible = false;
    // Falls at once here, whereas leaving a pause keeps it raised until the panels are switched
    // off.
    ui.overlayActive = false;
    SlidePanel(ui.middleText, ui.middleTextEndPos, ui.middleTextStartPos, middleTextOutSeconds, false);
    ReturnToPlay();
    ui.StartSequence("DisableLevelDetailsWithDelay", DisableLevelDetailsWithDelay());
    ResetLevelPanel();
}

engine::Sequence OverlayPanels::DisableLevelDetailsWithDelay() {
    co_await engine::Seconds(levelDetailsCloseSeconds);
    SetPanelEnabled(ui_.middleText, false);
}

// --- Pause and resume ---

// The panel's replay button reads "WATCH" at the end of a level and "REPLAY" otherwise.
void OverlayPanels::SetReplayButtonText(const std::string& text) {
    // If a step of the lookup fails, the label is left alone. The text stays until the next call,
    // which is why PauseTweenIn writes REPLAY again after EndOfLevelTweenIn has written WATCH.
    if (engine::GameObject* panel = ui_.runtime().Find("Pause Buttons"))
        if (engine::Transform* label = panel->transform().Find("replayButton/Label"))
            if (auto* l = label->gameObject().GetComponent<engine::UILabel>()) l->text = text;
}

void OverlayPanels::PauseTweenIn() {
    UIController& ui = ui_;
    SetReplayButtonText("REPLAY");
    ui.controls().FadeOut();
    ui.overlayActive = true;
    SetPanelEnabled(ui.middleText, true);
    SetPanelEnabled(ui.pauseButtonsPanel, true);
    // Waiting messages are dropped and the one on show is sent out first, so that the pause text
    // does not have to share the top of the screen with them.
    ui.ClearMessageQueue();
    ui.TopTextTweenOutNow();
    ui.TopTextTweenIn(pausedText, 0.0f);
    SlidePanel(ui.middleText, ui.middleTextStartPos, ui.middleTextEndPos, middleTextInSeconds, true);
    SlidePanel(ui.pauseButtonsPanel, ui.pauseButtonsPanel_start, ui.pauseButtonsPanel_end, pauseButtonsInSeconds, true);
}

// Unlike PauseTweenIn, this leaves the level panel and the message queue alone and brings in only
// the buttons and the text.
void OverlayPanels::TutorialPauseTweenIn() {
    ButtonPanelIn(&PanelButtons::EnablePauseTutorialButtons, true, std::string(pausedText));
}

// Time runs again at once; the controls follow a moment later.
void OverlayPanels::ReturnToPlay() {
    engine::Time::timeScale = 1.0f;
    hud::SetPaused(false);
    ui_.controls().StartEnableButtons(buttonsBackDelay);
}

void OverlayPanels::ButtonPanelOut() {
    ui_.TopTextTweenOutNow();
    SlidePanel(ui_.pauseButtonsPanel, ui_.pauseButtonsPanel_end, ui_.pauseButtonsPanel_start, pauseButtonsOutSeconds, false);
}

void OverlayPanels::TweenOutMenu() {
    ButtonPanelOut();
    SlidePanel(ui_.middleText, ui_.middleTextEndPos, ui_.middleTextStartPos, middleTextOutSeconds, false);
    ReturnToPlay();
    ResetLevelPanel();
    ui_.StartSequence("DisablePauseMenuPanelWithDelay", DisablePauseMenuPanelWithDelay(pausePanelsCloseSeconds));
}

// The level panel is neither slid nor reset, as the tutorial pause did not bring it in; the shared
// sequence still disables it, which changes nothing then.
void OverlayPanels::TweenOutMenuForTutorial() {
    ButtonPanelOut();
    ReturnToPlay();
    ui_.StartSequence("DisablePauseMenuPanelWithDelay", DisablePauseMenuPanelWithDelay(pausePanelsCloseSeconds));
}

engine::Sequence OverlayPanels::DisablePauseMenuPanelWithDelay(float delay) {
    co_await engine::Seconds(delay);
    // Held until now so that PanelKeys goes on treating the panel as up while it slides out.
    ui_.overlayActive = false;
    SetPanelEnabled(ui_.middleText, false);
    SetPanelEnabled(ui_.pauseButtonsPanel, false);
}

// --- Crash and the ends of a level or tutorial ---

void OverlayPanels::ButtonPanelIn(void (PanelButtons::*configure)(), bool fadeControls,
                                  const std::optional<std::string>& message, float messageDelay) {
    UIController& ui = ui_;
    // The controls go first: the message's backing shows while they are out.
    if (fadeControls) ui.controls().FadeOut();
    ui.overlayActive = true;
    (ui.panelButtons().*configure)();
    // Enabled only after `configure` has run, so the panel does not appear with the buttons of its
    // last use.
    SetPanelEnabled(ui.pauseButtonsPanel, true);
    if (message) ui.TopTextTweenIn(*message, messageDelay);
    SlidePanel(ui.pauseButtonsPanel, ui.pauseButtonsPanel_start, ui.pauseButtonsPanel_end, pauseButtonsInSeconds, true);
}

// Time keeps running after a crash (the rider falls on) and no level panel comes in.
void OverlayPanels::CrashTweenIn() {
    // No message is passed, so the top text is left as it is. The level's set also raises
    // endOfLevelButtonConfigActive, which DisableEndOfLevelButtons needs to bring the pause set
    // back.
    ButtonPanelIn(ui_.isTutorialLevel ? &PanelButtons::EnableTutorialCrashButtons : &PanelButtons::EnableEndOfLevelButtons,
                  true);
}

void OverlayPanels::EndOfLevelTweenIn() {
    SetReplayButtonText("WATCH");  // the finished run, from its start
    ButtonPanelIn(&PanelButtons::EnableEndOfLevelButtons, false, ui_.RandomPositiveMessage(), praiseDelay);
    ui_.StartSequence("EndOfLevelTweenIn", EndOfLevelMiddleTextIn());
}

engine::Sequence OverlayPanels::EndOfLevelMiddleTextIn() {
    co_await engine::Seconds(endOfLevelPanelDelay);
    SetPanelEnabled(ui_.middleText, true);
    SlidePanel(ui_.middleText, ui_.middleTextStartPos, ui_.middleTextEndPos, middleTextInSeconds, true);
}

void OverlayPanels::EndOfTutorialTweenIn() {
    ButtonPanelIn(&PanelButtons::EnableEndOfTutorialButtons, false, ui_.RandomPositiveMessage(), praiseDelay);
}

}  // namespace dirtline
