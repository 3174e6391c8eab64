/*
 * Runs a trick tutorial as a state machine whose state is nextTutorialImage.
 * DisplayTutorialChallenge shows the card for the current value and advances it, so each section
 * goes from introduction to challenge and then waits for the jump. ReportTrick keeps
 * challengeCompleted up to date, and EndOfJump turns it into a success card or a crash. The first
 * success sets a checkpoint, which makes Reset resume at the second section until
 * DisplayEndOfTutorial clears it.
 */
#include "game/tutorials/trickTutorialController.h"

#include "game/hud/UIController.h"
#include "game/progression/GameManager.h"
#include "game/riding/bikeState.h"
#include "game/savedata/GameData.h"
#include "game/savedata/StorageKeys.h"
#include "game/tricks/trickController.h"
#include "game/tutorials/tutorialDismissButton.h"

namespace dirtline {

namespace {

constexpr int barspin = 24, doubleBarspin = 25, tripleBarspin = 26;
constexpr int decade = 34, doubleDecade = 35;
// nextTutorialImage has already moved past the challenge card when the jump ends: card 2 leaves it
// at 3 and card 5 at 6, so these values tell which challenge is running.
constexpr int firstSuccess = 3, secondSuccess = 6;
constexpr int firstIntroduction = 1, secondIntroduction = 4;
constexpr int trickTutorialCount = 5;

void SetDisplayInProgress(bool on) {
    if (GameManager::Instance) GameManager::Instance->tutorialDisplayInProgress = on;
}

// The report that is one more repetition of the target: the challenge asks for exactly the
// target trick.
bool IsNextRepetition(int target, int reported) {
    return (target == barspin && reported == doubleBarspin) || (target == doubleBarspin && reported == tripleBarspin) ||
           (target == decade && reported == doubleDecade);
}

}  // namespace

trickTutorialController::trickTutorialController() {
    Answers("ReportTrick", &trickTutorialController::ReportTrick);
    Answers("Reset", &trickTutorialController::Reset);
}

std::string trickTutorialController::KeyForScene(const std::string& scene) {
    // Counts from 2 because the pumping tutorial's own finish records number 1; "tutorial_1"
    // therefore gets an empty key here.
    for (int n = 2; n <= trickTutorialCount; ++n)
        if (scene == "tutorial_" + std::to_string(n)) return StorageKeys::Tutorial(n);
    return {};
}

void trickTutorialController::Start() {
    links.Find();
    bikeState_ = links.state;
    bikeController_ = links.bike;
    uiController = links.ui;
    tutorialText = TutorialLinks::FindTutorialText();
    if (engine::GameObject* root = engine::GameObject::Find("UI Root"))
        for (auto* button : root->GetComponentsInChildren<tutorialDismissButton>(true)) dismissButton = button;
    challengeSet = false;
    nextTutorialImage = firstIntroduction;
    if (engine::GameObject* player = engine::GameObject::Find("2. Player"))
        if (auto* tricks = player->GetComponent<trickController>()) tricks->shouldReportTricksForTutorials = true;
    // A rail already set in the scene is kept, so there is no second one.
    if (shouldSwitchLevelObjects && !railInGame) railInGame = Create(railResource);
}

void trickTutorialController::Show(const std::string& sprite) {
    shownSprite = sprite;
    ShowTutorialPicture(tutorialText, sprite);
}

engine::GameObject* trickTutorialController::Create(const char* resource) {
    auto it = resources.find(resource);
    // An entry holding an empty function counts as missing, since calling an empty std::function
    // throws. The caller then stores null.
    if (it == resources.end() || !it->second) {
        LogError(std::string("the level has no ") + resource);
        return nullptr;
    }
    return it->second(runtime());
}

void trickTutorialController::DestroyRail() {
    // The pointer is cleared after the destroy because the creation checks test it for null; a
    // stale one would block a new rail and be destroyed twice.
    if (railInGame) runtime().Destroy(railInGame);
    railInGame = nullptr;
}

void trickTutorialController::DestroyLog() {
    if (mannypadInGame) runtime().Destroy(mannypadInGame);
    mannypadInGame = nullptr;
}

void trickTutorialController::DisplayTutorialChallenge() {
    if (dismissButton) dismissButton->okayButtonShouldDismiss = true;
    // Stays on after introduction cards 1 and 4, because a challenge card follows; cards 2 and 5
    // switch it off again.
    SetDisplayInProgress(true);
    switch (nextTutorialImage) {
        case 1: Show(sprite1name); break;
        case 2:
            Show(sprite2name);
            // Stops trickTutorialStartCollider from asking for another card while the attempt is
            // on.
            challengeSet = true;
            targetTrickID = trick1id;
            SetDisplayInProgress(false);
            break;
        case 4: Show(sprite4name); break;
        case 5:
            Show(sprite5name);
            challengeSet = true;
            targetTrickID = trick2id;
            SetDisplayInProgress(false);
            if (shouldSwitchLevelObjects) {
                DestroyRail();
                // After a restart from the checkpoint the log may still be there from the previous
                // attempt, so it is made just once.
                if (!mannypadInGame) mannypadInGame = Create(logResource);
            }
            break;
        default: break;
    }
    ++nextTutorialImage;
    links.MarkCardVisible();
    if (uiController) uiController->TutorialTweenIn(true);
}

void trickTutorialController::ReportTrick(int32_t trickID) {
    // With target 24, a report of 24 completes the challenge and a following 25 undoes it, since
    // the player went on to a double. Reports of unrelated tricks leave a completed challenge as
    // it is.
    if (trickID == targetTrickID) challengeCompleted = true;
    else if (challengeCompleted && IsNextRepetition(targetTrickID, trickID)) challengeCompleted = false;
}

void trickTutorialController::EndOfJump() {
    const bool crashed = links.Crashed();
    // A crash fails the attempt even if the target trick was reported; control then falls through
    // to the hint for the running challenge.
    if (!crashed && challengeCompleted) {
        if (nextTutorialImage == firstSuccess) {
            DisplayEndOfChallenge(firstSuccess);
            return;
        }
        if (nextTutorialImage == secondSuccess) {
            DisplayEndOfChallenge(secondSuccess);
            return;
        }
    }
    if (nextTutorialImage == firstSuccess) links.CrashWithHint(trick1crashtext);
    else if (nextTutorialImage == secondSuccess) links.CrashWithHint(trick2crashtext);
}

void trickTutorialController::DisplayEndOfChallenge(int32_t imageNum) {
    if (imageNum == firstSuccess) {
        Show(sprite3name);
        if (dismissButton) dismissButton->okayButtonShouldDismiss = false;  // on to the next section
        challengeSet = false;
        // The finish tests this flag, so it must not carry over from the first trick to the second
        // section.
        challengeCompleted = false;
        checkpointReached = true;
        // Goes from 3 straight to 4, as the success card has just been shown here.
        nextTutorialImage = secondIntroduction;
    } else if (imageNum == secondSuccess) {
        Show(sprite6name);
        if (dismissButton) dismissButton->okayButtonShouldDismiss = true;
        challengeSet = false;  // the challenge stays completed, so the finish can end the level
    } else {
        return;
    }
    links.MarkCardVisible();
    if (uiController) uiController->TutorialTweenIn(true);
}

void trickTutorialController::DisplayEndOfTutorial() {
    // A restart after the finish begins again with the first section.
    checkpointReached = false;
    bool othersDone = true;
    for (int n = 1; n <= 4; ++n) othersDone = othersDone && GameData::Main().GetInt(StorageKeys::Tutorial(n), 0) == 1;
    const bool last = runtime().activeSceneName() == "tutorial_5";
    // The special picture needs both conditions: in "tutorial_5" with tutorials 1, 2 and 4 saved
    // as 1 but 3 unset, othersDone is false and "tut_5_8" is shown.
    Show(last && !othersDone ? std::string(lastTutorialPicture) : sprite7name);
    if (uiController) uiController->TutorialTweenIn(false);
}

void trickTutorialController::Reset() {
    nextTutorialImage = firstIntroduction;
    challengeSet = false;
    challengeCompleted = false;
    SetDisplayInProgress(false);
    if (uiController) uiController->tutorialPanelIsVisible = false;
    // With a checkpoint, play resumes at card 4 and the level objects stay as they are. Without
    // one, the first section needs its rail back, and a log left by a finished run has to go.
    if (checkpointReached) {
        nextTutorialImage = secondIntroduction;
    } else if (shouldSwitchLevelObjects) {
        DestroyLog();
        if (!railInGame) railInGame = Create(railResource);
    }
}

}  // namespace dirtline
