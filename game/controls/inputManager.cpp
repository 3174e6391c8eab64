#include "game/controls/inputManager.h"

#include <string>

#include "engine/input/Input.h"
#include "engine/input/VirtualButton.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/ui/TweenAlpha.h"
#include "game/hud/UIController.h"
#include "game/progression/GameManager.h"
#include "game/riding/bikeState.h"
#include "game/savedata/GameData.h"

namespace dirtline {

namespace {

constexpr float pumpHeldTime = 0.6f;
constexpr float pumpReleaseDelay = 0.19f;
constexpr float boostRacerWindow = 0.25f;
constexpr float mellowLean = 0.25f;
constexpr float racerTilt = 0.45f;
constexpr float boostTilt = -0.4f;
constexpr float rotateAxisScale = 1.1f;
constexpr float stickDeflection = 0.4f;
constexpr float colliderEnableDelay = 0.1f;
constexpr int boostRequest = 1;
constexpr int racerRequest = 2;

template <class T> T* FindControl(const char* name) {
    engine::GameObject* o = engine::GameObject::Find(name);
    return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace

inputManager::inputManager() {}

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
    isTutorial = GameManager::Instance && GameManager::Instance->CurrentScene.rfind("tutorial_", 0) == 0;
}

void inputManager::SetOppoSpinUnlocked() { oppoSpinUnlocked = GameData::Main().GetInt("oppoSpinUnlocked", 0) == 1; }

void inputManager::SetBoostRacerUnlocked() {
    if (GameData::Main().GetInt("boostRacerUnlock", 0) == 1) boostRacerUnlocked = true;
}

void inputManager::Update() {
    TrickModifierToggle();
    restartInput();
    PumpInput();
    leaningInput();
    spinInput();
    mobileTrickInput();
    if (engine::Input::GetKey("left shift")) trickModifier = true;
}

void inputManager::TrickModifierToggle() {
    if ((trickModifierButton && trickModifierButton->releasedThisFrame) ||
        engine::Input::GetButtonUp("JoypadTrickModifier"))
        trickModifier = !trickModifier;
}

void inputManager::restartInput() {
    const bool held = engine::Input::GetButton("Restart");
    const bool pressed = held || (restartButton && restartButton->releasedThisFrame);
    if (pressed && !restartCtrl) {
        const bool finished = bikeState_ && bikeState_->hasFinishedLevel;
        if (!finished && !OverlayActive()) {
            restartCtrl = true;
            ResetInputs();
            ResetInterface();
            if (level_) level_->SendMessage("Reset", engine::SendMessageOptions::DontRequireReceiver);
        }
    } else if (restartCtrl && !held && !(restartButton && restartButton->pressed)) {
        restartCtrl = false;
    }
}

void inputManager::PumpInput() {
    const bool held = engine::Input::GetButton("Pump") || (pumpButton && pumpButton->pressed);
    const bool bothInAir = bikeState_ && bikeState_->fwInAir && bikeState_->bwInAir;
    const bool onPad = bikeState_ && bikeState_->isOnManualPad;
    if (held && !bothInAir && !pumpHeldForTimeActive && !pumpHeldForTime && !onPad)
        StartSequence("PumpHeldForTimeTimer", PumpHeldForTimeTimer());
    if (held && !pumpCtrl) {
        pumpCtrl = true;
        if (pumpDelayTimerActive) StopSequence("PumpTimer");
        pumpDelayTimerActive = false;
        return;
    }
    if (held) {
        if (bothInAir && pumpHeldForTimeActive) StopPumpHeldTimer();
        return;
    }
    if (!pumpCtrl) {
        if (bothInAir && pumpHeldForTimeActive) StopPumpHeldTimer();
        return;
    }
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
    const float lean = tilt != 0.0f ? tilt : rotateAxisScale * engine::Input::GetAxis("Rotate");
    leanCtrl = lean;
    if (lean > -mellowLean && lean < mellowLean) leanCtrlHasBeenMellow = true;
    if (lean > racerTilt) {
        if (!racerTimerActive && leanCtrlHasBeenMellow && boostRacerUnlocked) {
            StartSequence("BoostAndRacerTimer", BoostAndRacerTimer(racerRequest));
            leanCtrlHasBeenMellow = false;
        } else if (boostTimerActive && leanCtrlHasBeenMellow && boostRacerUnlocked) {
            CancelBoostRacer();
            StartSequence("BoostAndRacerTimer", BoostAndRacerTimer(racerRequest));
            leanCtrlHasBeenMellow = false;
        }
    } else if (lean < boostTilt) {
        if (!boostTimerActive && leanCtrlHasBeenMellow && boostRacerUnlocked) {
            StartSequence("BoostAndRacerTimer", BoostAndRacerTimer(boostRequest));
            leanCtrlHasBeenMellow = false;
        } else if (racerTimerActive && leanCtrlHasBeenMellow && boostRacerUnlocked) {
            CancelBoostRacer();
            StartSequence("BoostAndRacerTimer", BoostAndRacerTimer(boostRequest));
            leanCtrlHasBeenMellow = false;
        }
    }
}

void inputManager::spinInput() {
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
        if ((taps == 2 || engine::Input::GetKeyDown("/")) && !bikeState_->oppoSpinEnabled && !bikeState_->hasSpun) {
            bikeState_->oppoSpinEnabled = true;
            if (joystick) joystick->tapCount = 1;
        } else if (taps == 2 && bikeState_->oppoSpinEnabled && !bikeState_->hasSpun) {
            bikeState_->oppoSpinEnabled = false;
            if (joystick) joystick->tapCount = 1;
        }
    }
    const float deflection = joystick ? joystick->squaredDeflection : 0.0f;
    if (deflection > stickDeflection) {
        trickCtrl = joystick->angle;
    } else if (trickCtrl != 0.0f) {
        joystickReleasedThisFrame = true;
        trickCtrl = 0.0f;
    } else if (joystickReleasedThisFrame) {
        joystickReleasedThisFrame = false;
    }
}

void inputManager::ResetInputs() {
    trickModifier = pumpHeldForTime = shouldBoost = shouldRacer = spinInitialised = pumpCtrl = false;
    trickCtrl = leanCtrl = spinCtrl = 0.0f;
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
    StopSequence("EnableButtonCollidersWithSmallDelay");
    StopSequence("enableButtonsWithDelay");
    StartSequence("DisableButtonsWithDelay", DisableButtonsWithDelay());
    FadeControls(false);
}

void inputManager::enableButtons() {
    if (GameManager::Instance) GameManager::Instance->inGameButtonsEnabled = true;
    for (engine::VirtualButton* b : {helpButton, restartButton, pauseButton})
        if (b) b->ForceRelease();
    FadeControls(true);
    StartSequence("EnableButtonCollidersWithSmallDelay", EnableButtonCollidersWithSmallDelay());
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
    co_await engine::NextFrame();
    SetAllHitAreas(false);
}

engine::Sequence inputManager::EnableButtonCollidersWithSmallDelay() {
    co_await engine::Seconds(colliderEnableDelay);
    SetAllHitAreas(true);
}

// --- Connections to the in-level interface on "UI Root" ---

namespace {
UIController* InLevelScreen() {
    engine::GameObject* root = engine::GameObject::Find("UI Root");
    return root ? root->GetComponent<UIController>() : nullptr;
}
}  // namespace

bool inputManager::OverlayActive() const {
    UIController* ui = InLevelScreen();
    return ui && ui->overlayActive;
}
void inputManager::ResetInterface() {
    if (UIController* ui = InLevelScreen()) ui->Reset();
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
