#pragma once
// Turns what the player does into the control values the riding and trick code reads every
// frame: the pump, the lean from the device's tilt (with the boost and racer flicks), the
// spin, the trick stick and the trick-modifier toggle; and the restart request. Keyboard and
// gamepad reach the same values through the named inputs "Pump", "Rotate", "360",
// "JoypadTrickModifier" and "Restart". It also answers the level's other buttons: the
// on-screen help and pause buttons (the keys "Help" and "Pause", and Escape or the back key,
// press the same buttons), the buttons of the pause, crash and end-of-level panels and of the
// tutorial card, and the game going to the background; and it switches the riding controls
// off while a panel is up, so a touch meant for a panel never pumps the bike. On "2. Player".
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "game/riding/RideControls.h"

namespace engine {
class VirtualButton;
class VirtualJoystick;
}  // namespace engine

namespace dirtline {

class bikeState;

// The control values the bike reads (pumpCtrl, pumpHeldForTime, leanCtrl, shouldBoost, shouldRacer,
// restartCtrl) are those of RideControls.
class inputManager : public engine::Component, public RideControls {
public:
    float spinCtrl = 0.0f;
    float trickCtrl = 0.0f;
    // The trick stick is pushed past its rest band; trickCtrl is its direction only then.
    bool trickStickOut = false;
    bool joystickReleasedThisFrame = false;
    bool trickModifier = false;
    bool oppoSpinUnlocked = false;

    // The on-screen controls, found by name when the level starts.
    engine::VirtualButton* pumpButton = nullptr;
    engine::VirtualButton* spinButton = nullptr;
    engine::VirtualButton* restartButton = nullptr;
    engine::VirtualButton* stopRecordingButton = nullptr;
    engine::VirtualButton* helpButton = nullptr;
    engine::VirtualButton* pauseButton = nullptr;
    engine::VirtualButton* trickModifierButton = nullptr;
    engine::VirtualJoystick* joystick = nullptr;

    inputManager();

    void ResetInputs();
    void CancelBoostRacer();
    void StopPumpHeldTimer();
    void SetOppoSpinUnlocked();
    void SetBoostRacerUnlocked();

    // A restart raised by the controls or by a panel button, handed to the bike once.
    // restartCtrl itself follows the held control and may be let go again before the bike's
    // update of that frame (a panel button's click arrives ahead of this component's update).
    bool TakeRestartRequest() override;

    // Switching the riding controls off when a panel or a crash takes over the screen, and on
    // again.
    void DisableButtonsWithAlphaTween();
    void DisableButtonsAndAlphaImmediate();
    void DisableButtonsStartOfLevel();
    void enableButtons();
    // Starts the timer "enableButtonsWithDelay": the controls count as live at once and come
    // back after t seconds. Switching the buttons off cancels it.
    void enableButtonsWithDelay(float t);
    void ForceReleasePump();
    void EnablePumpCollider();
    void DisablePumpCollider();

    // The panel and tutorial-card buttons (also answered as messages of these names).
    void ResumeButtonPressed();
    void RestartButtonPressed();
    void RestartTutorialButtonPressed();
    void TutorialResetToNextSectionButtonPressed();
    void TutorialDismissButtonPressed();
    void LevelSelectButtonPressed();
    void MainMenuButtonPressed();
    void NextLevelButtonPressed();
    void SkipTutorialButtonPressed();
    void NextTutorialButtonPressed();
    void ReplayButtonPressed();
    void RecordButtonPressed();

    // Starts the achievements' run afresh when the player leaves or restarts a tutorial section;
    // wired by the achievement manager, nothing until then.
    std::function<void()> resetAchievementRun;

    // Read-only views for tests and tools.
    bool boostRacerIsUnlocked() const { return boostRacerUnlocked; }
    bool pumpHeldCountRunning() const { return pumpHeldForTimeActive; }

private:
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    // The rider crashed: the riding controls fade out.
    void RideCrashed();

    void GetButtons();
    void CheckIfTutorial();
    void TrickModifierToggle();
    void HelpButtonInput();
    void PauseButtonInput();
    void restartInput();
    void PumpInput();
    void leaningInput();
    void OpenBoostRacerWindow(int type);
    void spinInput();
    void mobileTrickInput();

    engine::Sequence PumpHeldForTimeTimer();
    engine::Sequence PumpTimer();
    engine::Sequence BoostAndRacerTimer(int type);
    engine::Sequence DisableButtonsWithDelay();
    engine::Sequence EnableButtonCollidersWithSmallDelay();
    engine::Sequence EnableButtonsAfter(float t);
    void SetAllHitAreas(bool on);
    void ForceReleaseAll();
    void RaiseRestart();
    void CancelAllTimers();
    void ShowPausePanel();
    void NextTutorial();
    void LeaveLevelFor(const std::string& levelToLoad);
    bool RiderCrashedOrFinished() const;

    // Calls into the in-level interface on "UI Root" (nothing happens where there is none).
    bool OverlayActive() const;
    bool GamePaused() const;
    void ResetInterface();
    void FadeControls(bool in);

    bool pumpHeldForTimeActive = false;
    bool pumpDelayTimerActive = false;
    bool boostTimerActive = false, racerTimerActive = false;
    bool boostRacerUnlocked = false;
    bool leanCtrlHasBeenMellow = false;
    bool spinInitialised = false;
    bool isTutorial = false;
    bool restartRequested_ = false;
    bikeState* bikeState_ = nullptr;
    engine::GameObject* InGameUIPanel = nullptr;
    engine::GameObject* JoystickPanel = nullptr;
    engine::GameObject* level_ = nullptr;
};

}  // namespace dirtline
