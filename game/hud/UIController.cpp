/*
 * Holds the scene references and flags that the screen's helpers share, and decides the order of
 * work when a scene starts, a ride finishes, the level restarts or the scene changes. Awake sets
 * up the gameplay controls and Start looks up the remaining parts, so the fields filled by
 * FindScreenParts are null until then. Update polls the modifier buttons and the message queue.
 * Most of the other methods pass straight on to one helper, which works on this component's public
 * fields and runs its sequences here.
 */
#include "game/hud/UIController.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/UI.h"
#include "game/controls/inputManager.h"
#include "game/hud/HudLookups.h"
#include "game/hud/HudMessages.h"
#include "game/hud/InGameMenuController.h"
#include "game/hud/PanelButtonLooks.h"
#include "game/presentation/LevelMusicController.h"
#include "game/progression/challengeController.h"
#include "game/riding/EndOfLevelController.h"
#include "game/riding/RideEvents.h"
#include "game/riding/bikeState.h"
#include "game/tricks/ScoreController.h"

namespace dirtline {

using hud::Manager;
using hud::Named;
using hud::On;

namespace {
constexpr float tutorialTitleDelay = 0.75f;
constexpr float sceneFadeSeconds = 1.2f;
}  // namespace

// Ties message names to methods. The strings stand on their own: renaming a method does not change
// the name it answers to, while changing a string cuts off whoever sends it.
UIController::UIController() {
    Answers("Reset", &UIController::Reset);
    Answers("DismissLevelDetails", &UIController::DismissLevelDetails);
    Answers("DismissUnlockMessage", &UIController::DismissUnlockMessage);
    Answers("TrickHowToTweenOut", &UIController::TrickHowToTweenOut);
    Answers("TutorialTweenOut", &UIController::TutorialTweenOut);
    Answers(RideEvents::finished, &UIController::RideFinished);
}

// --- Creation and scene start ---

void UIController::Awake() {
    GetUIButtons();
    SetButtonsEnabled();
    CalculateScreenWidth();
}

void UIController::Start() {
    if (GameManager* gm = Manager()) {
        // The queue and the colour flag live in the game manager, not in this screen, so whatever
        // was left in them would otherwise show up here.
        gm->messageQueue.clear();
        gm->topTextShouldBeOrange = false;
    }
    // Has to come before the rest of Start, which reads the fields it fills.
    FindScreenParts();

    tutorialPanelIsVisible = false;
    // Taken before any tween moves the card; TutorialCard::PutBack returns it to this position on
    // a restart.
    if (tutorialObject) initalTutorialPosition = tutorialObject->transform().position();
    if (alphaTween) {
        alphaTween->from = 0.0f;
        alphaTween->to = 1.0f;
    }
    if (auto* fade = On<engine::UIWidget>(fadeOutSprite)) fade->SetAlpha(0.0f);

    // RandomPositiveMessage and RandomNegativeMessage pick from these two lists, which are empty
    // until this point.
    positiveMessages = HudMessages::Praise();
    negativeMessages = HudMessages::Taunts();
    ConnectCallers();

    if (GameManager* gm = Manager(); gm && gm->shouldDisplayInfoAtStart) {
        // The request is cleared as it is taken, so the details come up once for each time it is
        // set.
        gm->shouldDisplayInfoAtStart = false;
        engine::Time::timeScale = 0.0f;
        StartOfLevelDetailsImmediate();
        gm->isPaused = true;
    }

    // Sets isTutorialLevel from the scene's name. The branch below needs it now, and Reset and the
    // crash message read it later.
    SetIsTutorialLevelBool();
    TutorialSpecificComponentChanges();
    if (isTutorialLevel) {
        controls_.HideAtOnce();
        StartSequence("DisplayTutorialMessageAtEndOfFrame", DisplayTutorialMessageAtEndOfFrame());
    } else {
        // Tutorial art has no place in a level: it goes as the level starts, and with it the
        // pictures only it used (released once it is gone, at the frame's end).
        if (engine::GameObject* tutorialPanelObject = Named("Tutorial Panel")) runtime().Destroy(tutorialPanelObject);
        // Cleared along with the Destroy, since these would otherwise point at objects that are
        // gone after this frame. TutorialCard tests them for null and skips what is missing.
        tutorialPanel = nullptr;
        tutorialObject = nullptr;
        tutorialTween = nullptr;
        tutorialOkayButton = nullptr;
        runtime().UnloadUnusedAssets();
    }
}

// Finds each part by its object's name in the scene, so renaming an object there breaks the link
// here. A name that is not found gives null, which is why the code using these fields tests them
// first. Where a component sits on an object that is kept too, the object's field is filled first
// and the component read from it.
void UIController::FindScreenParts() {
    trickHowToPanel = On<engine::UIPanel>(Named("Trick Display Panel"));
    trickHowToObject = Named("Trick How To Sprite");
    trickHowToTween = On<engine::TweenPosition>(trickHowToObject);
    tutorialPanel = On<engine::UIPanel>(Named("Tutorial Panel"));
    tutorialObject = Named("Trick Sprite");
    tutorialTween = On<engine::TweenPosition>(tutorialObject);
    tutorialOkayButton = Named("Tutorial Okay Button");
    // The cheer's audio source is on this component's own object, not on a named one.
    cheerNoise = GetComponent<engine::AudioSource>();
    middleText = Named("Middle Text");
    menuController = On<InGameMenuController>(middleText);
    middleTextStartPos = Named("Middle Text Start Position");
    middleTextEndPos = Named("Middle Text End Position");
    topText = Named("2. Top Text");
    topTextLabel = On<engine::UILabel>(topText);
    topTextTween = On<engine::TweenTransform>(topText);
    topTextBackground = On<engine::UIWidget>(Named("Top Text Sprite"));
    challengePanel = On<engine::UIPanel>(Named("Unlock Panel"));
    challengeNotificationObjTween = On<engine::TweenPosition>(Named("Challenge BG"));
    challengeUnlockHeadline = On<engine::UILabel>(Named("Unlock Title"));
    challengeUnlockDetails = On<engine::UILabel>(Named("Unlock Details"));
    pauseButtonsPanel = Named("Pause Buttons");
    pauseButtonsPanel_start = Named("Pause Buttons Start Position");
    pauseButtonsPanel_end = Named("Pause Buttons End Position");
    trickListObject = Named("trickList1");
    trickList = On<engine::UILabel>(trickListObject);
    trickList_end = Named("trickList_end");
    scoreTextObject = Named("scoreText");
    scoreText = On<engine::UILabel>(scoreTextObject);
    levelScore = On<engine::UILabel>(Named("levelScore"));
    // The marker at which PlaceAtStart puts the top text.
    challengeText_In = Named("challengeText_In");
    playerObject = Named("2. Player");
    inputManager_ = On<inputManager>(playerObject);
    bikeState_ = On<bikeState>(playerObject);
    // This tween belongs to the trick list, so its 0 to 1 range set in Start is the fade of that
    // list.
    alphaTween = On<engine::TweenAlpha>(trickListObject);
    fadeOutSprite = Named("FadeOutSprite");
}

// The finish has been counted: the messages clear, the controls fade out, and what the end of
// the level decided comes up: the unlock card, or the level panel's end-of-level sequence and
// then the panel; at the end of a tutorial, its own panel.
void UIController::RideFinished() {
    // The player's EndOfLevelController has already made the decision; it is only read here.
    // Without a player or that component, nothing comes up.
    const auto* end = playerObject ? playerObject->GetComponent<EndOfLevelController>() : nullptr;
    if (!end) return;
    // The tutorial case returns before the messages are touched, so one that is showing or queued
    // runs its normal course.
    if (end->decision == EndOfLevelController::endOfTutorialDecision) {
        FadeOutButtons();
        EndOfTutorialTweenIn();
        return;
    }
    // The queue is emptied as well as the line cut, or the next waiting message would come up as
    // soon as the line was free.
    ClearMessageQueue();
    TopTextTweenOutNow();
    FadeOutButtons();
    if (end->decision == EndOfLevelController::unlockCardDecision) {
        UnlockMessageTweenIn(end->unlockTitle, end->unlockText);
        return;
    }
    if (menuController && menuController->enabled()) menuController->EndOfLevelSequence();
    EndOfLevelTweenIn();
}

// The components that show their messages and panels through this screen.
void UIController::ConnectCallers() {
    // The callbacks capture this screen by pointer, so they may be called only while it exists.
    // Callers are matched by component type, and one that the player lacks is skipped.
    if (!playerObject) return;
    if (auto* challenges = playerObject->GetComponent<challengeController>())
        challenges->challengeTextTweenIn = [this](int type) { ChallengeTextTweenIn(type); };
    if (auto* score = playerObject->GetComponent<ScoreController>())
        score->topTextTweenIn = [this](const std::string& text, float delay) { TopTextTweenIn(text, delay); };
}

std::string UIController::CurrentScene() const {
    if (GameManager* gm = Manager(); gm && !gm->CurrentScene.empty()) return gm->CurrentScene;
    return runtime().activeSceneName();
}

// Searching backwards from position 0 can match only at the very start, so this is a prefix test:
// "tutorial_2" gives 0 and counts, while "my_tutorial_2" gives npos and does not.
void UIController::SetIsTutorialLevelBool() { isTutorialLevel = CurrentScene().rfind("tutorial_", 0) == 0; }

std::string UIController::TutorialTitle(const std::string& scene) { return HudMessages::TutorialTitle(scene); }

engine::Sequence UIController::DisplayTutorialMessageAtEndOfFrame() {
    co_await engine::EndOfFrame();
    const std::string title = TutorialTitle(CurrentScene());
    // A scene without a title shows nothing. Otherwise the title enters 0.75 s from here, starts
    // to leave at 2.25 s and frees the line at 2.55 s, provided the line was free to begin with.
    if (!title.empty()) TopTextTweenIn(title, tutorialTitleDelay);
}

// --- Every frame ---

void UIController::Update() {
    trickModifierToggle();
    SpinModifierToggle();
    // The leaving sequences only clear topTextVisible and start nothing themselves, so without
    // this poll a queued message would never follow.
    topTextChannel_.ShowNextQueued();
}

// --- Reset ---

void UIController::Reset() {
    // The card goes back at once, while everything else waits for the end of the frame. PutBack
    // leaves overlayActive alone, so the sequence can still tell whether an overlay was up.
    if (isTutorialLevel) tutorialCard_.PutBack();
    StartSequence("ResetAtEndOfFrame", ResetAtEndOfFrame());
}

engine::Sequence UIController::ResetAtEndOfFrame() {
    co_await engine::EndOfFrame();
    // Needed beside ResetNow, which frees the line but leaves the queue: an old message would
    // otherwise appear on a later update, after the restart.
    ClearMessageQueue();
    if (bikeState_) bikeState_->hasFinishedLevel = false;
    topTextChannel_.ResetNow();
    // An overlay that is still up is sent away by the call that fits the kind of level. The flag
    // is cleared only after this test, which depends on its old value.
    if (overlayActive) {
        if (isTutorialLevel) TweenOutMenuForTutorial();
        else TweenOutMenu();
    }
    overlayActive = false;
    // This flag also governs the top text's background, which is switched on only for messages
    // that appear while the in-game buttons are off.
    if (GameManager* gm = Manager()) gm->inGameButtonsEnabled = true;
    DisableNextLevelHighlight();
    DisableEndOfLevelButtons();
    if (trickList) trickList->text.clear();
    controls_.ResetSpinTexture();
}

// --- Scene change ---

void UIController::ChangeSceneWithFade(const std::string& sceneName) {
    // The level music fades out with the screen; the scene follows once it has gone quiet.
    if (auto* music = runtime().FindObjectOfType<LevelMusicController>()) music->FadeOutMusic();
    // The wait and the load run in a sequence, so this call returns at once and the current scene
    // plays on for another 1.2 s.
    StartSequence("ChangeSceneWithFade", ChangeSceneAfterFade(sceneName));
}

// The name is taken by value because it is still needed after the wait, when the caller's string
// may be gone.
engine::Sequence UIController::ChangeSceneAfterFade(std::string sceneName) {
    // Counted in real time, so the scene changes even when a panel has set the time scale to 0.
    co_await engine::RealSeconds(sceneFadeSeconds);
    runtime().LoadScene(sceneName);
}

// --- What the parts do, by the names the rest of the game calls ---

void UIController::GetUIButtons() { controls_.GetUIButtons(); }
void UIController::SetButtonsEnabled() { controls_.SetButtonsEnabled(); }
void UIController::CalculateScreenWidth() { controls_.CalculateScreenWidth(); }
void UIController::ScaleButtons(float scale) { controls_.ScaleButtons(scale); }
void UIController::TutorialSpecificComponentChanges() { controls_.TutorialSpecificComponentChanges(); }
void UIController::trickModifierToggle() { controls_.trickModifierToggle(); }
void UIController::SpinModifierToggle() { controls_.SpinModifierToggle(); }
void UIController::ToggleAltTrickTexture(int num) { controls_.ToggleAltTrickTexture(num); }
void UIController::FadeOutButtons() { controls_.FadeOut(); }

void UIController::TopTextTweenIn(const std::string& text, float d) { topTextChannel_.TweenIn(text, d); }
void UIController::TopTextTweenOutNow() { topTextChannel_.TweenOutNow(); }
void UIController::ClearMessageQueue() { topTextChannel_.ClearQueue(); }
// Cuts short a message that is showing. The new text then goes through the queue, because the line
// is still taken during the cut.
void UIController::BoostRacerTweenIn(const std::string& text) { topTextChannel_.Replace(text); }
void UIController::CrashMessage() { topTextChannel_.Crash(); }
// A type for which HudMessages has no text shows nothing.
void UIController::ChallengeTextTweenIn(int type) { topTextChannel_.Challenge(type); }
std::string UIController::RandomPositiveMessage() const { return HudMessages::PickOne(positiveMessages); }
std::string UIController::RandomNegativeMessage() const { return HudMessages::PickOne(negativeMessages); }

void UIController::UnlockMessageTweenIn(const std::string& headline, const std::string& details) {
    unlockCard_.TweenIn(headline, details);
}
void UIController::DismissUnlockMessage() { unlockCard_.Dismiss(); }
void UIController::TrickHowToTweenIn() { trickHowTo_.TweenIn(); }
void UIController::TrickHowToTweenOut() { trickHowTo_.TweenOut(); }

// Static in TimeRamps, so unlike the two ramps below it needs no owner to run a sequence on.
void UIController::StopTime() { TimeRamps::StopTime(); }
void UIController::SlowDownTime() { timeRamps_.SlowDownTime(); }
void UIController::SpeedUpTime() { timeRamps_.SpeedUpTime(); }

void UIController::StartOfLevelDetailsImmediate() { panels_.StartOfLevelDetailsImmediate(); }
void UIController::StartLevelDetailsTweenIn() { panels_.StartLevelDetailsTweenIn(); }
// The name under which the dismissal arrives as a message; it does the same as
// TweenOutStartDetails.
void UIController::DismissLevelDetails() { TweenOutStartDetails(); }
void UIController::TweenOutStartDetails() { panels_.TweenOutStartDetails(); }
void UIController::PauseTweenIn() { panels_.PauseTweenIn(); }
void UIController::TutorialPauseTweenIn() { panels_.TutorialPauseTweenIn(); }
void UIController::TweenOutMenu() { panels_.TweenOutMenu(); }
void UIController::TweenOutMenuForTutorial() { panels_.TweenOutMenuForTutorial(); }
void UIController::CrashTweenIn() { panels_.CrashTweenIn(); }
void UIController::EndOfLevelTweenIn() { panels_.EndOfLevelTweenIn(); }
void UIController::SetReplayButtonText(const std::string& text) { panels_.SetReplayButtonText(text); }
void UIController::EndOfTutorialTweenIn() { panels_.EndOfTutorialTweenIn(); }

void UIController::EnableEndOfLevelButtons() { panelButtons_.EnableEndOfLevelButtons(); }
void UIController::DisableEndOfLevelButtons() { panelButtons_.DisableEndOfLevelButtons(); }
void UIController::EnablePauseTutorialButtons() { panelButtons_.EnablePauseTutorialButtons(); }
void UIController::EnableTutorialCrashButtons() { panelButtons_.EnableTutorialCrashButtons(); }
void UIController::EnableEndOfTutorialButtons() { panelButtons_.EnableEndOfTutorialButtons(); }
void UIController::HighlightNextLevelButton() { panelButtons_.HighlightNextLevelButton(); }
void UIController::DisableNextLevelHighlight() { panelButtons_.DisableNextLevelHighlight(); }

// With isMidLevel true the card stops time and shows its okay button; with false, time runs on and
// the button is off.
void UIController::TutorialTweenIn(bool isMidLevel) { tutorialCard_.TweenIn(isMidLevel); }
void UIController::TutorialTweenOut() { tutorialCard_.TweenOut(); }
// The card's own tween normally brings this about at the end of its flight. Called directly, it
// clears the overlay flags without moving the card.
void UIController::FinishTransition() { tutorialCard_.FinishTransition(); }

void UIController::ShowButton(engine::GameObject* button, bool shown) { PanelButtonLooks::Show(button, shown); }
void UIController::ClickableButton(engine::GameObject* button, bool highlighted) {
    PanelButtonLooks::Clickable(button, highlighted);
}
// PlainButton and HighlightButton are ClickableButton with the highlight fixed off or on.
void UIController::PlainButton(engine::GameObject* button) { PanelButtonLooks::Clickable(button, false); }
void UIController::HighlightButton(engine::GameObject* button) { PanelButtonLooks::Clickable(button, true); }
void UIController::GreyButton(engine::GameObject* button) { PanelButtonLooks::Grey(button); }

}  // namespace dirtline
