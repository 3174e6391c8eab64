/*
 * Reads buttons, stick, tilt and named axes on each update and turns them into flags and numbers
 * for other code to pick up, and also answers the messages of the panel buttons. Update runs its
 * readers in a fixed order, with the restart ahead of the pump, lean, spin and trick readers, so a
 * control still held through a restart is read afresh in the same frame. The pump and the boost
 * and racer flicks are timed by named sequences with matching Active flags, and code that stops
 * such a sequence must clear its flag too. Start looks the scene objects up by name, and one that
 * is absent stays null and is tested for at use. Panels are reached through InLevelScreen, scene
 * changes through GameManager and the loading scene.
 */
#include "game/controls/inputManager.h"

#include <algorithm>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/VirtualButton.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/UIWidget.h"
#include "game/controls/LevelScreen.h"
#include "game/progression/GameManager.h"
#include "game/riding/RideEvents.h"
#include "game/riding/bikeState.h"
#include "game/savedata/GameData.h"

namespace dirtline {

namespace {

constexpr float pumpHeldTime = 0.6f;
constexpr float pumpReleaseDelay = 0.19f;
constexpr float boostRacerWindow = 0.25f;
// Lean limits: strictly inside -0.25 to 0.25 counts as level, above 0.45 asks for the racer, below
// -0.4 for the boost. Values in between neither arm nor fire a flick.
constexpr float mellowLean = 0.25f;
constexpr float racerTilt = 0.45f;
constexpr float boostTilt = -0.4f;
constexpr float rotateAxisScale = 1.1f;
// Compared with a squared length, so the stick itself has to be pushed past about 0.63, the square
// root of 0.4.
constexpr float stickDeflection = 0.4f;
constexpr float colliderEnableDelay = 0.1f;
constexpr int boostRequest = 1;
constexpr int racerRequest = 2;
constexpr const char* loadingScene = "Loading Scene";
constexpr const char* mainMenuScene = "Main Menu";
constexpr const char* tutorialPrefix = "tutorial_";
constexpr int lastTutorial = 5;

// Null both when no object has this name and when the object lacks a T, so callers need only one
// test.
template <class T> T* FindControl(const char* name) {
    engine::GameObject* o = engine::GameObject::Find(name);
    return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace

// Ties message names to methods. The strings are the contract with the senders: renaming a method
// here is harmless, changing its string cuts the button or scene event off.
inputManager::inputManager() {
    Answers("ResumeButtonPressed", &inputManager::ResumeButtonPressed);
    Answers("RestartButtonPressed", &inputManager::RestartButtonPressed);
    Answers("RestartTutorialButtonPressed", &inputManager::RestartTutorialButtonPressed);
    Answers("TutorialResetToNextSectionButtonPressed", &inputManager::TutorialResetToNextSectionButtonPressed);
    Answers("TutorialDismissButtonPressed", &inputManager::TutorialDismissButtonPressed);
    Answers("LevelSelectButtonPressed", &inputManager::LevelSelectButtonPressed);
    Answers("MainMenuButtonPressed", &inputManager::MainMenuButtonPressed);
    Answers("NextLevelButtonPressed", &inputManager::NextLevelButtonPressed);
    Answers("SkipTutorialButtonPressed", &inputManager::SkipTutorialButtonPressed);
    Answers("NextTutorialButtonPressed", &inputManager::NextTutorialButtonPressed);
    Answers("ReplayButtonPressed", &inputManager::ReplayButtonPressed);
    Answers("RecordButtonPressed", &inputManager::RecordButtonPressed);
    Answers(RideEvents::crashed, &inputManager::RideCrashed);
    // For scene events.
    Answers("ForceReleasePump", &inputManager::ForceReleasePump);
    Answers("EnablePumpCollider", &inputManager::EnablePumpCollider);
    Answers("DisablePumpCollider", &inputManager::DisablePumpCollider);
}

// The pointers are looked up once and kept, so an object created or replaced later in the level is
// not noticed.
void inputManager::Start() {
    GetButtons();
    CheckIfTutorial();
    if (engine::GameObject* player = engine::GameObject::Find("2. Player")) bikeState_ = player->GetComponent<bikeState>();
    InGameUIPanel = engine::GameObject::Find("In Game UI Panel");
    JoystickPanel = engine::GameObject::Find("Joystick Panel");
    level_ = engine::GameObject::Find("Level");
    if (GameManager::Instance) GameManager::Instance->inGameButtonsEnabled = true;
    SetOppoSpinUnlocked();
    SetBoostRacerUnlocked();
}

void inputManager::GetButtons() {
    pumpButton = FindControl<engine::VirtualButton>("Pump button");
    spinButton = FindControl<engine::VirtualButton>("Spin button");
    restartButton = FindControl<engine::VirtualButton>("Restart button");
    stopRecordingButton = FindControl<engine::VirtualButton>("Record button top");
    helpButton = FindControl<engine::VirtualButton>("Help Button");
    pauseButton = FindControl<engine::VirtualButton>("Pause button");
    trickModifierButton = FindControl<engine::VirtualButton>("Alt trick Button");
    joystick = FindControl<engine::VirtualJoystick>("Joystick");
}

void inputManager::CheckIfTutorial() {
    // rfind with position 0 can match only at the very start, which makes this a prefix test:
    // "tutorial_3" passes, a name with the prefix further in does not.
    isTutorial = GameManager::Instance && GameManager::Instance->CurrentScene.rfind(tutorialPrefix, 0) == 0;
}

void inputManager::SetOppoSpinUnlocked() { oppoSpinUnlocked = GameData::Main().GetInt("oppoSpinUnlocked", 0) == 1; }

// Only ever raises the flag, whereas SetOppoSpinUnlocked assigns it either way. Both are read
// again by ResetInputs, so an unlock saved during a run takes effect at the next restart.
void inputManager::SetBoostRacerUnlocked() {
    if (GameData::Main().GetInt("boostRacerUnlock", 0) == 1) boostRacerUnlocked = true;
}

void inputManager::Update() {
    HelpButtonInput();
    PauseButtonInput();
    TrickModifierToggle();
    restartInput();
    PumpInput();
    leaningInput();
    spinInput();
    mobileTrickInput();
    // Left shift switches the modifier on and letting go does not switch it off; that takes the
    // toggle or ResetInputs. Coming after the toggle, it also wins over one made in the same frame
    // while the key is down.
    if (engine::Input::GetKey("left shift")) trickModifier = true;
}

void inputManager::TrickModifierToggle() {
    if ((trickModifierButton && trickModifierButton->releasedThisFrame) ||
        engine::Input::GetButtonUp("JoypadTrickModifier"))
        trickModifier = !trickModifier;
}

// --- The help, pause and restart buttons ---

namespace {
// Declared ahead of its definition near the end of the file. The unnamed namespace blocks of one
// source file are the same namespace, so both name one function.
LevelScreen* InLevelScreen();
}  // namespace

bool inputManager::RiderCrashedOrFinished() const {
    return bikeState_ && (bikeState_->hasCrashed || bikeState_->hasFinishedLevel);
}

bool inputManager::GamePaused() const { return GameManager::Instance && GameManager::Instance->isPaused; }

void inputManager::HelpButtonInput() {
    if (!helpButton || !helpButton->releasedThisFrame) return;
    // A thumb across both top buttons means restart, not help.
    if (restartButton && (restartButton->pressed || restartButton->releasedThisFrame)) return;
    // The pause test keeps a second panel from opening over the first: the flag is set below when
    // the help comes up and cleared by the panel buttons.
    if (RiderCrashedOrFinished() || OverlayActive() || GamePaused()) return;
    LevelScreen* ui = InLevelScreen();
    if (!ui) return;
    ui->ClearMessageQueue();
    ui->TopTextTweenOutNow();
    ui->TrickHowToTweenIn();
    ui->StopTime();
    if (GameManager::Instance) GameManager::Instance->isPaused = true;
}

void inputManager::PauseButtonInput() {
    // Acts on the release, not the press, and the back key counts the same as the on-screen
    // button.
    const bool ended = (pauseButton && pauseButton->releasedThisFrame) || engine::Input::backKeyUp();
    if (!ended || RiderCrashedOrFinished() || OverlayActive() || GamePaused()) return;
    LevelScreen* ui = InLevelScreen();
    if (!ui) return;
    // A tutorial has its own pause panel, and its waiting messages and top text are put away
    // first. An ordinary level goes straight to the pause panel.
    if (isTutorial) {
        ui->ClearMessageQueue();
        if (ui->TopTextVisible()) ui->TopTextTweenOutNow();
        ui->TutorialPauseTweenIn();
    } else {
        ui->PauseTweenIn();
    }
    ui->StopTime();
    if (GameManager::Instance) GameManager::Instance->isPaused = true;
}

// Going to the background pauses a run in play; coming back leaves the pause panel up.
void inputManager::OnApplicationPause(bool paused) {
    // Coming back arrives with paused false and changes nothing. A run that is over or already
    // paused gets no new panel.
    if (!paused || RiderCrashedOrFinished() || GamePaused()) return;
    LevelScreen* ui = InLevelScreen();
    if (!ui) return;
    if (isTutorial) ui->TutorialPauseTweenIn();
    else ui->PauseTweenIn();
    ui->StopTime();
    if (GameManager::Instance) GameManager::Instance->isPaused = true;
}

// Sets two marks with different lifetimes: restartCtrl falls again once the control is let go,
// while restartRequested_ waits until TakeRestartRequest collects it.
void inputManager::RaiseRestart() {
    restartCtrl = true;
    restartRequested_ = true;
}

void inputManager::RideCrashed() { DisableButtonsWithAlphaTween(); }

// Reading clears the request, so one restart is acted on once. Two raised before the bike asks
// count as one.
bool inputManager::TakeRestartRequest() {
    const bool requested = restartRequested_;
    restartRequested_ = false;
    return requested;
}

void inputManager::restartInput() {
    const bool held = engine::Input::GetButton("Restart");
    const bool pressed = held || (restartButton && restartButton->releasedThisFrame);
    // restartCtrl works as a latch: a key held for many frames restarts once, and the branch below
    // reopens the latch only when both the key and the on-screen button are up. A press refused
    // because the level is finished or an overlay is up does not set the latch.
    if (pressed && !restartCtrl) {
        const bool finished = bikeState_ && bikeState_->hasFinishedLevel;
        if (!finished && !OverlayActive()) {
            // Raising before ResetInputs is fine because ResetInputs leaves restartCtrl and the
            // pending request alone.
            RaiseRestart();
            ResetInputs();
            ResetInterface();
            if (level_) level_->SendMessage("Reset", engine::SendMessageOptions::DontRequireReceiver);
        }
    } else if (restartCtrl && !held && !(restartButton && restartButton->pressed)) {
        restartCtrl = false;
    }
}

// Follows one pump from press to release. pumpCtrl doubles as the memory of the previous frame:
// held without it is a new press, not held with it is a release. Without a bikeState the rider
// counts as on the ground and off the manual pad.
void inputManager::PumpInput() {
    const bool held = engine::Input::GetButton("Pump") || (pumpButton && pumpButton->pressed);
    const bool bothInAir = bikeState_ && bikeState_->fwInAir && bikeState_->bwInAir;
    const bool onPad = bikeState_ && bikeState_->isOnManualPad;
    // The 0.6 second count starts only with a wheel on the ground and off a manual pad. A count
    // broken off in the air starts again from zero if the pump is still held on landing.
    if (held && !bothInAir && !pumpHeldForTimeActive && !pumpHeldForTime && !onPad)
        StartSequence("PumpHeldForTimeTimer", PumpHeldForTimeTimer());
    if (held && !pumpCtrl) {
        pumpCtrl = true;
        // A new press has to cancel the tail of the last release. Let go at 0 s and press again at
        // 0.1 s, and the old timer would otherwise clear pumpCtrl at 0.19 s, in the middle of the
        // new press.
        if (pumpDelayTimerActive) StopSequence("PumpTimer");
        pumpDelayTimerActive = false;
        return;
    }
    if (held) {
        // Take-off ends only a count still running. A hold that already reached 0.6 seconds has
        // pumpHeldForTimeActive false, so pumpHeldForTime lasts through the air until the release.
        if (bothInAir && pumpHeldForTimeActive) StopPumpHeldTimer();
        return;
    }
    if (!pumpCtrl) {
        if (bothInAir && pumpHeldForTimeActive) StopPumpHeldTimer();
        return;
    }
    // Released with both wheels off the ground, the pump ends at once with no tail. On the ground
    // PumpTimer runs as well and clears isPumping a second time 0.19 seconds later.
    if (bothInAir) {
        pumpCtrl = false;
        if (bikeState_) bikeState_->isPumping = false;
        if (pumpDelayTimerActive) StopSequence("PumpTimer");
        pumpDelayTimerActive = false;
        StopPumpHeldTimer();
    } else if (!pumpDelayTimerActive) {
        pumpCtrl = false;
        if (bikeState_) bikeState_->isPumping = false;
        StartSequence("PumpTimer", PumpTimer());
        StopPumpHeldTimer();
    }
}

void inputManager::leaningInput() {
    const float tilt = engine::Input::acceleration().x;
    // A tilt of exactly 0 is taken to mean no sensor reading, and the "Rotate" axis stands in,
    // scaled so that a full 1.0 gives a lean of 1.1.
    const float lean = tilt != 0.0f ? tilt : rotateAxisScale * engine::Input::GetAxis("Rotate");
    leanCtrl = lean;
    // Arms the next flick. A lean of 0.5 fires the racer once and disarms; holding 0.5 does
    // nothing more after the window closes, until some frame reads a lean inside the level band.
    // Swinging from one side to the other needs such a frame too.
    if (lean > -mellowLean && lean < mellowLean) leanCtrlHasBeenMellow = true;
    // A flick the other way while a window is open replaces that window: its timer is
    // cancelled first, so it cannot close the new request early.
    if (lean > racerTilt) {
        if (!racerTimerActive && leanCtrlHasBeenMellow && boostRacerUnlocked) OpenBoostRacerWindow(racerRequest);
    } else if (lean < boostTilt) {
        if (!boostTimerActive && leanCtrlHasBeenMellow && boostRacerUnlocked) OpenBoostRacerWindow(boostRequest);
    }
}

void inputManager::OpenBoostRacerWindow(int type) {
    if (boostTimerActive || racerTimerActive) CancelBoostRacer();
    StartSequence("BoostAndRacerTimer", BoostAndRacerTimer(type));
    leanCtrlHasBeenMellow = false;
}

void inputManager::spinInput() {
    // Maps -1..1 onto 0..1, so an axis at 0 reads as 0.5. Until the axis has first moved, that 0.5
    // is treated as no spin; afterwards it is a true half-way reading. Without this an untouched
    // axis would give a constant half spin.
    float spin = (engine::Input::GetAxis("360") + 1.0f) * 0.5f;
    if (spin != 0.5f) spinInitialised = true;
    else if (!spinInitialised) spin = 0.0f;
    if (engine::Input::GetKey("x")) spin = 1.0f;
    if (spinButton && spinButton->pressed) spin = 1.0f;
    spinCtrl = spin;
}

void inputManager::mobileTrickInput() {
    if (oppoSpinUnlocked && bikeState_) {
        const int taps = joystick ? joystick->tapCount : 0;
        // A double tap flips the opposite spin on or off as long as the bike has not spun yet; the
        // "/" key only switches it on. Writing the count back to 1 keeps the same two taps from
        // being read as another flip on the next frame.
        if ((taps == 2 || engine::Input::GetKeyDown("/")) && !bikeState_->oppoSpinEnabled && !bikeState_->hasSpun) {
            bikeState_->oppoSpinEnabled = true;
            if (joystick) joystick->tapCount = 1;
        } else if (taps == 2 && bikeState_->oppoSpinEnabled && !bikeState_->hasSpun) {
            bikeState_->oppoSpinEnabled = false;
            if (joystick) joystick->tapCount = 1;
        }
    }
    const float deflection = joystick ? joystick->squaredDeflection : 0.0f;
    // Whether the stick is out is a matter of how far it is pushed: straight right is angle 0,
    // a direction like any other.
    if (deflection > stickDeflection) {
        // Needs no null test: without a joystick the deflection is 0 and this branch is not
        // reached.
        trickCtrl = joystick->angle;
        trickStickOut = true;
    } else if (trickStickOut) {
        // The release is marked on the update that finds the stick back inside its rest band, and
        // the mark is taken down by the next update that still finds it there.
        joystickReleasedThisFrame = true;
        trickCtrl = 0.0f;
        trickStickOut = false;
    } else if (joystickReleasedThisFrame) {
        joystickReleasedThisFrame = false;
    }
}

void inputManager::ResetInputs() {
    trickModifier = pumpHeldForTime = shouldBoost = shouldRacer = spinInitialised = pumpCtrl = false;
    trickCtrl = leanCtrl = spinCtrl = 0.0f;
    // Cleared without marking a release, so a restart in the middle of a trick is not reported as
    // letting the stick go.
    trickStickOut = false;
    if (joystick) joystick->tapCount = 0;
    CancelBoostRacer();
    StopPumpHeldTimer();
    SetOppoSpinUnlocked();
    SetBoostRacerUnlocked();
}

void inputManager::CancelBoostRacer() {
    StopSequence("BoostAndRacerTimer");
    boostTimerActive = racerTimerActive = shouldBoost = shouldRacer = false;
}

// Both flags are cleared by hand because a stopped sequence never reaches the lines after its
// wait. Left set, either one would keep PumpInput from starting another count.
void inputManager::StopPumpHeldTimer() {
    pumpHeldForTime = false;
    pumpHeldForTimeActive = false;
    StopSequence("PumpHeldForTimeTimer");
}

// --- Riding controls on and off ---

void inputManager::ForceReleaseAll() {
    for (engine::VirtualButton* b :
         {pumpButton, spinButton, trickModifierButton, restartButton, pauseButton, helpButton, stopRecordingButton})
        if (b) b->ForceRelease();
}

void inputManager::SetAllHitAreas(bool on) {
    for (engine::VirtualButton* b :
         {stopRecordingButton, pumpButton, pauseButton, restartButton, spinButton, trickModifierButton, helpButton})
        if (b && b->hitArea) b->hitArea->SetEnabled(on);
    if (joystick && joystick->hitArea) joystick->hitArea->SetEnabled(on);
}

void inputManager::DisableButtonsWithAlphaTween() {
    if (GameManager::Instance) GameManager::Instance->inGameButtonsEnabled = false;
    ForceReleaseAll();
    for (engine::VirtualButton* b : {pauseButton, restartButton, helpButton})
        if (b && b->hitArea) b->hitArea->SetEnabled(false);
    // Switching on happens in two stages, each with its own timer: enableButtonsWithDelay ends by
    // calling enableButtons, which starts the collider timer. Both have to be stopped, or the
    // pending one would bring the hit areas back under the panel.
    StopSequence("EnableButtonCollidersWithSmallDelay");
    StopSequence("enableButtonsWithDelay");
    StartSequence("DisableButtonsWithDelay", DisableButtonsWithDelay());
    FadeControls(false);
}

void inputManager::DisableButtonsAndAlphaImmediate() {
    if (GameManager::Instance) GameManager::Instance->inGameButtonsEnabled = false;
    ForceReleaseAll();
    StartSequence("DisableButtonsWithDelay", DisableButtonsWithDelay());
    auto* shown = InGameUIPanel ? InGameUIPanel->GetComponent<engine::TweenAlpha>() : nullptr;
    // Controls that are already hidden, or have no fade, need no further change; their hit areas
    // still go off through the sequence started above.
    if (!shown || shown->value() == 0.0f) return;
    // The controls take their fades' starting, hidden alpha at once.
    for (engine::GameObject* panel : {InGameUIPanel, JoystickPanel}) {
        auto* fade = panel ? panel->GetComponent<engine::TweenAlpha>() : nullptr;
        if (!fade) continue;
        fade->Play(true);
        fade->ResetToBeginning();
    }
}

// Leaves inGameButtonsEnabled as it is, unlike the two methods above; only the hit areas and the
// fades change.
void inputManager::DisableButtonsStartOfLevel() {
    StartSequence("DisableButtonsWithDelay", DisableButtonsWithDelay());
    for (engine::GameObject* panel : {InGameUIPanel, JoystickPanel})
        if (auto* fade = panel ? panel->GetComponent<engine::TweenAlpha>() : nullptr) fade->Play(false);
}

void inputManager::enableButtons() {
    if (restartButton && restartButton->hitArea)
        if (auto* sprite = restartButton->hitArea->gameObject().GetComponent<engine::UIWidget>()) sprite->SetAlpha(1.0f);
    if (GameManager::Instance) GameManager::Instance->inGameButtonsEnabled = true;
    // Drops presses left over from before the controls were switched off. The hit areas themselves
    // return 0.1 seconds later, while the fade is already under way.
    for (engine::VirtualButton* b : {helpButton, restartButton, pauseButton})
        if (b) b->ForceRelease();
    FadeControls(true);
    StartSequence("EnableButtonCollidersWithSmallDelay", EnableButtonCollidersWithSmallDelay());
}

void inputManager::enableButtonsWithDelay(float t) {
    StartSequence("enableButtonsWithDelay", EnableButtonsAfter(t));
}

void inputManager::ForceReleasePump() {
    if (pumpButton) pumpButton->ForceRelease();
}
void inputManager::EnablePumpCollider() {
    if (pumpButton && pumpButton->hitArea) pumpButton->hitArea->SetEnabled(true);
}
void inputManager::DisablePumpCollider() {
    if (pumpButton && pumpButton->hitArea) pumpButton->hitArea->SetEnabled(false);
}

// --- The panel and tutorial-card buttons ---

namespace {
void SetPaused(bool paused) {
    if (GameManager::Instance) GameManager::Instance->isPaused = paused;
}
}  // namespace

void inputManager::ResumeButtonPressed() {
    engine::Time::timeScale = 1.0f;
    if (LevelScreen* ui = InLevelScreen()) {
        if (isTutorial) ui->TweenOutMenuForTutorial();
        else ui->TweenOutMenu();
    }
    SetPaused(false);
}

void inputManager::RestartButtonPressed() {
    // StopTime holds the time scale at 0 while a panel is up, so the panel buttons that go back to
    // riding have to set it to 1 themselves.
    engine::Time::timeScale = 1.0f;
    ResetInterface();
    engine::Time::timeScale = 1.0f;
    SetPaused(false);
    RaiseRestart();
    ResetInputs();
    ResetInterface();
    if (level_) level_->SendMessage("Reset", engine::SendMessageOptions::DontRequireReceiver);
}

void inputManager::RestartTutorialButtonPressed() {
    // Calling an empty std::function throws, hence the test here and at the other uses: the
    // callback stays empty until the achievement manager wires it.
    if (resetAchievementRun) resetAchievementRun();
    engine::Time::timeScale = 1.0f;
    SetPaused(false);
    ResetInterface();
    if (level_) level_->SendMessage("Reset", engine::SendMessageOptions::DontRequireReceiver);
    RaiseRestart();
    ResetInputs();
    ResetInterface();
}

// On to the tutorial's next section: the run restarts, but the lesson keeps its place (no
// restart message to the level).
void inputManager::TutorialResetToNextSectionButtonPressed() {
    if (resetAchievementRun) resetAchievementRun();
    engine::Time::timeScale = 1.0f;
    SetPaused(false);
    RaiseRestart();
    ResetInputs();
    ResetInterface();
}

void inputManager::TutorialDismissButtonPressed() {
    if (LevelScreen* ui = InLevelScreen()) ui->TutorialTweenOut();
}

// The scene loaded here is the loading scene; the real destination travels in GameManager's
// levelToLoad, which therefore has to be set before the load is asked for.
void inputManager::LeaveLevelFor(const std::string& levelToLoad) {
    if (resetAchievementRun) resetAchievementRun();
    CancelAllTimers();
    if (LevelScreen* ui = InLevelScreen()) ui->ClearMessageQueue();
    engine::Time::timeScale = 1.0f;
    if (GameManager::Instance) GameManager::Instance->levelToLoad = levelToLoad;
    SetPaused(false);
    runtime().LoadScene(loadingScene);
}

void inputManager::LevelSelectButtonPressed() {
    // The empty string goes nowhere: LeaveLevelFor stores the name only when there is a
    // GameManager.
    LeaveLevelFor(GameManager::Instance ? GameManager::Instance->PreviousScene : std::string());
}

void inputManager::MainMenuButtonPressed() { LeaveLevelFor(mainMenuScene); }

void inputManager::NextLevelButtonPressed() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    const std::vector<std::string>& list = gm->ReturnLevelListForDifficulty(gm->difficultyToLoad);
    auto current = std::find(list.begin(), list.end(), gm->levelIdentifier);
    // The last level of its list has no next one (its panel does not offer the button): stay.
    if (current == list.end() || std::next(current) == list.end()) return;
    // The return above comes before anything is changed, so a refused press leaves timers, time
    // scale and pause untouched. With a list of A, B, C, being on B leads to C, and being on C
    // stays.
    const std::string next = *std::next(current);
    if (resetAchievementRun) resetAchievementRun();
    CancelAllTimers();
    if (LevelScreen* ui = InLevelScreen()) ui->ClearMessageQueue();
    // Has to come before levelIdentifier is overwritten, or the level just played would be lost.
    gm->lastPlayedLevel = gm->levelIdentifier;
    gm->levelIdentifier = next;
    gm->shouldDisplayInfoAtStart = true;
    gm->currentLevelChallenges = gm->ReturnChallengesForLevel(next);
    gm->levelToLoad = gm->currentLevelChallenges->levelFileName;
    runtime().LoadScene(loadingScene);
    engine::Time::timeScale = 1.0f;
    SetPaused(false);
}

void inputManager::NextTutorial() {
    if (resetAchievementRun) resetAchievementRun();
    engine::Time::timeScale = 1.0f;
    SetPaused(false);
    if (GameManager* gm = GameManager::Instance) {
        gm->tutorialDisplayInProgress = false;
        // Runs n from 1 to 4, so "tutorial_2" leads to "tutorial_3" and "tutorial_4" to
        // "tutorial_5". In a scene that matches none of them levelToLoad keeps the value it had.
        for (int n = 1; n < lastTutorial; ++n)
            if (gm->CurrentScene == tutorialPrefix + std::to_string(n))
                gm->levelToLoad = tutorialPrefix + std::to_string(n + 1);
    }
    runtime().LoadScene(loadingScene);
}

void inputManager::SkipTutorialButtonPressed() { NextTutorial(); }
void inputManager::NextTutorialButtonPressed() { NextTutorial(); }
// The replays answer these on their long-lived object; without it (tests) nothing happens.
void inputManager::ReplayButtonPressed() {
    if (engine::GameObject* replays = runtime().Find("Replays"))
        replays->SendMessage("WatchLastRun", engine::SendMessageOptions::DontRequireReceiver);
}
void inputManager::RecordButtonPressed() {
    if (engine::GameObject* replays = runtime().Find("Replays"))
        replays->SendMessage("SaveCurrentRun", engine::SendMessageOptions::DontRequireReceiver);
}

void inputManager::CancelAllTimers() {
    // Also stops the button timers, so a pending switch-on or switch-off of the hit areas is
    // dropped along with the riding timers.
    StopAllSequences();
    // The timers' own flags go with them.
    pumpHeldForTimeActive = pumpDelayTimerActive = false;
    boostTimerActive = racerTimerActive = shouldBoost = shouldRacer = false;
}

// --- Named timers ---

engine::Sequence inputManager::PumpHeldForTimeTimer() {
    pumpHeldForTimeActive = true;
    co_await engine::Seconds(pumpHeldTime);
    pumpHeldForTimeActive = false;
    pumpHeldForTime = true;
}

engine::Sequence inputManager::PumpTimer() {
    pumpDelayTimerActive = true;
    co_await engine::Seconds(pumpReleaseDelay);
    if (bikeState_) bikeState_->isPumping = false;
    pumpCtrl = false;
    pumpDelayTimerActive = false;
}

// Raises exactly one of the two requests for a quarter of a second. The matching Active flag keeps
// leaningInput from opening the same window twice, and tells OpenBoostRacerWindow that there is
// one to cancel.
engine::Sequence inputManager::BoostAndRacerTimer(int type) {
    if (type == racerRequest) {
        racerTimerActive = true;
        shouldRacer = true;
        shouldBoost = false;
    } else {
        boostTimerActive = true;
        shouldBoost = true;
        shouldRacer = false;
    }
    co_await engine::Seconds(boostRacerWindow);
    shouldBoost = shouldRacer = boostTimerActive = racerTimerActive = false;
}

engine::Sequence inputManager::DisableButtonsWithDelay() {
    // The hit areas go off one frame after the request, which is why DisableButtonsWithAlphaTween
    // switches the three top buttons off itself.
    co_await engine::NextFrame();
    SetAllHitAreas(false);
}

engine::Sequence inputManager::EnableButtonCollidersWithSmallDelay() {
    co_await engine::Seconds(colliderEnableDelay);
    SetAllHitAreas(true);
}

engine::Sequence inputManager::EnableButtonsAfter(float t) {
    // Set before the wait, so code reading the flag sees the controls as live for all of t, though
    // they cannot be touched until enableButtons and its own short delay have run.
    if (GameManager::Instance) GameManager::Instance->inGameButtonsEnabled = true;
    co_await engine::Seconds(t);
    enableButtons();
}

// --- Connections to the in-level interface on "UI Root" ---

namespace {
// Looked up on each call instead of being kept, so it follows whatever "UI Root" the scene has at
// that moment. Null means no in-level screen, and callers then skip their screen work.
LevelScreen* InLevelScreen() {
    engine::GameObject* root = engine::GameObject::Find("UI Root");
    return root ? root->GetComponent<LevelScreen>() : nullptr;
}
}  // namespace

bool inputManager::OverlayActive() const {
    LevelScreen* ui = InLevelScreen();
    // With no screen there is no overlay either, so in such a scene this does not block a restart.
    return ui && ui->OverlayActive();
}
void inputManager::ResetInterface() {
    if (LevelScreen* ui = InLevelScreen()) ui->Reset();
}
// The two control panels' fades: forward fades the controls in, reverse fades them out.
void inputManager::FadeControls(bool in) {
    for (engine::GameObject* panel : {InGameUIPanel, JoystickPanel}) {
        auto* fade = panel ? panel->GetComponent<engine::TweenAlpha>() : nullptr;
        if (!fade) continue;
        fade->SetEnabled(false);
        fade->Play(in);
    }
}

}  // namespace dirtline
