/*
 * Moves the tutorial card between two fixed positions with a TweenPosition begun anew for each
 * direction. Coming in waits for the end of the frame; going out ends in FinishTransition, which
 * clears the overlay flags. That callback is registered under one shared name, so TweenIn and
 * PutBack can take it off again when a flight out is overtaken.
 */
#include "game/hud/TutorialCard.h"

#include "engine/ui/UI.h"
#include "game/hud/HudLookups.h"
#include "game/hud/PanelButtonLooks.h"
#include "game/hud/UIController.h"

namespace dirtline {

using hud::Manager;

namespace {
const glm::vec3 tutorialCardShown{0.0f, 20.0f, 0.0f};
const glm::vec3 tutorialCardGone{0.0f, 800.0f, 0.0f};
constexpr float tutorialCardInSeconds = 0.3f;
constexpr float tutorialCardFirstDelay = 0.2f;
constexpr float tutorialCardLaterDelay = 0.1f;
constexpr float tutorialCardOutSeconds = 0.2f;
constexpr float tutorialCardOutDelay = 0.01f;
constexpr const char* finishTransitionName = "FinishTransition";
}  // namespace

void TutorialCard::TweenIn(bool isMidLevel) { ui_.StartSequence("TutorialTweenIn", TutorialCardIn(isMidLevel)); }

engine::Sequence TutorialCard::TutorialCardIn(bool isMidLevel) {
    co_await engine::EndOfFrame();
    UIController& ui = ui_;
    if (ui.tutorialOkayButton) {
        // Collider and label are switched together, so the button can be pressed only while its
        // label shows.
        if (auto* c = ui.tutorialOkayButton->GetComponent<engine::UIBoxCollider>()) c->SetEnabled(isMidLevel);
        if (auto* l = PanelButtonLooks::Label(ui.tutorialOkayButton)) l->SetEnabled(isMidLevel);
    }
    if (isMidLevel) {
        engine::Time::timeScale = 0.0f;
        hud::SetPaused(true);
    }
    ui.controls().FadeOut();
    if (ui.tutorialPanel) ui.tutorialPanel->SetEnabled(true);
    if (ui.tutorialObject) {
        auto* tween = engine::TweenPosition::Begin(*ui.tutorialObject, tutorialCardInSeconds, tutorialCardShown);
        tween->method = engine::UITweener::Method::EaseOut;
        tween->delay = ui.tutorialFirstDisplay ? tutorialCardFirstDelay : tutorialCardLaterDelay;
        // A card in the middle of a lesson has just set the time scale to 0, and a tween on game
        // time would never move.
        tween->ignoreTimeScale = true;
        // A callback left over from TweenOut would clear the overlay flags as this card arrives.
        tween->RemoveOnFinished(finishTransitionName);
        ui.tutorialTween = tween;
    }
    ui.tutorialFirstDisplay = false;
}

void TutorialCard::TweenOut() {
    UIController& ui = ui_;
    if (ui.tutorialObject) {
        auto* tween = engine::TweenPosition::Begin(*ui.tutorialObject, tutorialCardOutSeconds, tutorialCardGone);
        tween->method = engine::UITweener::Method::Linear;
        tween->delay = tutorialCardOutDelay;
        tween->ignoreTimeScale = true;
        // Removed before it is added, so FinishTransition is registered once however often the
        // card is dismissed.
        tween->RemoveOnFinished(finishTransitionName);
        tween->AddOnFinished([this] { FinishTransition(); }, false, finishTransitionName);
        ui.tutorialTween = tween;
    } else {
        // With no card object there is no tween to finish, so the flags are cleared at once.
        FinishTransition();
    }
    if (ui.topTextVisible) ui.TopTextTweenOutNow();
    GameManager* gm = Manager();
    if (!gm || !gm->tutorialDisplayInProgress) {
        // The pause is lifted before the ramp starts, because a ramp holds while the game is
        // paused. While further cards are due, none of this runs and the game stays as it is.
        hud::SetPaused(false);
        ui.SpeedUpTime();
        ui.controls().StartEnableButtons(0.0f);
    }
}

void TutorialCard::FinishTransition() {
    if (ui_.tutorialTween) ui_.tutorialTween->RemoveOnFinished(finishTransitionName);
    ui_.overlayActive = false;
    ui_.tutorialPanelIsVisible = false;
}

void TutorialCard::PutBack() {
    UIController& ui = ui_;
    if (GameManager* gm = Manager()) gm->tutorialDisplayInProgress = false;
    // A flight out cut off by the restart must not clear overlayActive later: the controller still
    // reads it at the end of the frame.
    if (ui.tutorialTween) ui.tutorialTween->RemoveOnFinished(finishTransitionName);
    ui.tutorialPanelIsVisible = false;
    if (ui.tutorialObject) ui.tutorialObject->transform().SetPosition(ui.initalTutorialPosition);
    ui.TutorialSpecificComponentChanges();
}

}  // namespace dirtline
