#pragma once
// Turns what the player does into the control values the riding and trick code reads every
// frame: the pump, the lean from the device's tilt (with the boost and racer flicks), the
// spin, the trick stick and the trick-modifier toggle; and the restart request. Keyboard and
// gamepad reach the same values through the named inputs "Pump", "Rotate", "360",
// "JoypadTrickModifier" and "Restart". On "2. Player".
#include "engine/core/Engine.h"

namespace engine {
class VirtualButton;
class VirtualJoystick;
}  // namespace engine

namespace dirtline {

class bikeState;

class inputManager : public engine::Component {
public:
    bool pumpCtrl = false;
    bool pumpHeldForTime = false;
    float leanCtrl = 0.0f;
    float spinCtrl = 0.0f;
    float trickCtrl = 0.0f;
    bool joystickReleasedThisFrame = false;
    bool trickModifier = false;
    bool shouldBoost = false;
    bool shouldRacer = false;
    bool oppoSpinUnlocked = false;
    bool restartCtrl = false;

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

    // Switching the riding controls off when a panel or a crash takes over the screen, and on
    // again.
    void DisableButtonsWithAlphaTween();
    void enableButtons();

    // Read-only views for tests and tools.
    bool boostRacerIsUnlocked() const { return boostRacerUnlocked; }
    bool pumpHeldCountRunning() const { return pumpHeldForTimeActive; }

private:
    void Start() override;
    void Update() override;

    void GetButtons();
    void CheckIfTutorial();
    void TrickModifierToggle();
    void restartInput();
    void PumpInput();
    void leaningInput();
    void spinInput();
    void mobileTrickInput();

    engine::Sequence PumpHeldForTimeTimer();
    engine::Sequence PumpTimer();
    engine::Sequence BoostAndRacerTimer(int type);
    engine::Sequence DisableButtonsWithDelay();
    engine::Sequence EnableButtonCollidersWithSmallDelay();
    void SetAllHitAreas(bool on);
    void ForceReleaseAll();

    // Calls into the in-level interface: they do nothing until it sits on "UI Root".
    bool OverlayActive() const;
    void ResetInterface();
    void FadeControls(bool in);

    bool pumpHeldForTimeActive = false;
    bool pumpDelayTimerActive = false;
    bool boostTimerActive = false, racerTimerActive = false;
    bool boostRacerUnlocked = false;
    bool leanCtrlHasBeenMellow = false;
    bool spinInitialised = false;
    bool isTutorial = false;
    bikeState* bikeState_ = nullptr;
    engine::GameObject* InGameUIPanel = nullptr;
    engine::GameObject* JoystickPanel = nullptr;
    engine::GameObject* level_ = nullptr;
};

}  // namespace dirtline
