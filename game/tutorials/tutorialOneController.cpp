/*
 * Shows the pumping lesson's cards and enforces its hold-pump rule. Update brings up the opening
 * card and then checks pump against shouldBePumping, which the pump volumes switch as the bike
 * passes through. The release volumes step through their three cards with DisplayReleaseMessages,
 * and other volumes send single cards through DisplayTutorialMessage. Reset rewinds the flags so
 * that the next Update starts the lesson over.
 */
#include "game/tutorials/tutorialOneController.h"

#include "game/controls/inputManager.h"
#include "game/hud/UIController.h"
#include "game/progression/GameManager.h"
#include "game/riding/bikeState.h"

namespace dirtline {

namespace {

void SetDisplayInProgress(bool on) {
    if (GameManager::Instance) GameManager::Instance->tutorialDisplayInProgress = on;
}

}  // namespace

tutorialOneController::tutorialOneController() { Answers("Reset", &tutorialOneController::Reset); }

const char* tutorialOneController::SpriteFor(int32_t tutorialType) {
    // The three reminders' pictures are numbered out of the messages' order.
    switch (static_cast<TutorialMessage>(tutorialType)) {
        case TutorialMessage::pump: return "tut_1_1";
        case TutorialMessage::releasePump: return "tut_1_2";
        case TutorialMessage::tiltInAir: return "tut_1_3";
        case TutorialMessage::pumpToDive: return "tut_1_4";
        case TutorialMessage::completeTutorialOne: return "tut_1_5";
        case TutorialMessage::releaseReminder: return "tut_1_7";
        case TutorialMessage::diveReminder: return "tut_1_8";
        case TutorialMessage::pumpReminder: return "tut_1_6";
    }
    return nullptr;
}

void tutorialOneController::Start() {
    links.Find();
    inputManager_ = links.input;
    bikeState_ = links.state;
    bikeController_ = links.bike;
    uiController = links.ui;
    tutorialText = TutorialLinks::FindTutorialText();
    tutorialHasFinished = false;
}

void tutorialOneController::Update() {
    // Shown from Update and not from Start, so that Reset can bring the card back simply by
    // clearing the flag.
    if (!pressPumpMessageShown) {
        pressPumpMessageShown = true;
        shouldBePumping = true;
        DisplayTutorialMessage(TutorialMessage::pump);
    }
    if (!bikeState_) return;
    const bikeState& s = *bikeState_;
    // Letting go of pump is excused while the bike is inactive, pedalling or already crashed, and
    // while an overlay is up.
    if (s.isActive && !s.isPedalling && !s.hasCrashed && shouldBePumping && !links.PumpHeld() && !links.OverlayUp())
        links.CrashWithHint(tooSoonText);
}

void tutorialOneController::ChangeTutorialText(int32_t tutorialType) {
    const char* sprite = SpriteFor(tutorialType);
    // An unknown value leaves the current picture in place.
    if (!sprite) return;
    shownSprite = sprite;
    ShowTutorialPicture(tutorialText, shownSprite);
}

void tutorialOneController::DisplayTutorialMessage(TutorialMessage messageType) {
    ChangeTutorialText(static_cast<int32_t>(messageType));
    // The opening card re-arms the release lesson, which Reset had marked as finished to keep its
    // volumes quiet.
    if (messageType == TutorialMessage::pump) allReleaseMessagesShown = false;
    // Every lesson card pauses and waits for its okay button, except the closing one.
    if (uiController) uiController->TutorialTweenIn(messageType != TutorialMessage::completeTutorialOne);
}

void tutorialOneController::DisplayReleaseMessages() {
    links.MarkCardVisible();
    // The count picks the card: 0 shows releasePump, 1 shows tiltInAir and 2 shows pumpToDive. The
    // last step leaves the count at 2 and sets allReleaseMessagesShown, which the release volumes
    // check before calling again.
    switch (releaseMessagesShown) {
        case 0:
            DisplayTutorialMessage(TutorialMessage::releasePump);
            releaseMessagesShown = 1;
            // Stays on between the cards of the lesson; the third card switches it off.
            SetDisplayInProgress(true);
            break;
        case 1:
            DisplayTutorialMessage(TutorialMessage::tiltInAir);
            releaseMessagesShown = 2;
            SetDisplayInProgress(true);
            break;
        default:
            DisplayTutorialMessage(TutorialMessage::pumpToDive);
            allReleaseMessagesShown = true;
            SetDisplayInProgress(false);
            break;
    }
}

void tutorialOneController::DisplayInAirMessage() {
    links.MarkCardVisible();
    if (inAirMessagesShown == 0) {
        DisplayTutorialMessage(TutorialMessage::tiltInAir);
        inAirMessagesShown = 1;
        SetDisplayInProgress(true);
    } else {
        DisplayTutorialMessage(TutorialMessage::pumpToDive);
        bothInAirMessagesShown = true;
        SetDisplayInProgress(false);
    }
}

void tutorialOneController::Reset() {
    bothInAirMessagesShown = false;
    releaseMessagesShown = 0;
    inAirMessagesShown = 0;
    // Update sets this again together with the opening card.
    shouldBePumping = false;
    tutorialHasFinished = false;
    pressPumpMessageShown = false;
    releasePumpMessageShown = false;
    // A restart between two release cards would otherwise leave the flag on.
    SetDisplayInProgress(false);
    // Until the opening card comes back (next frame), the release volumes stay quiet.
    allReleaseMessagesShown = true;
}

}  // namespace dirtline
