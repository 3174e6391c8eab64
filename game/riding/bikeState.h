#pragma once
// What the bike touches and is doing, measured once every rendered frame: which wheels are on
// the ground, which pegs are on a grind surface, whether the bike rises, whether a manual or a
// grind is under way and whether air tricks may start. It owns no forces: it casts rays
// against the track, reads the riding body and keeps flags that every other part of the game
// reads by these names. On "2. Player".
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"

namespace engine {
class Rigidbody;
}

namespace dirtline {

class TrickLog;

class bikeState : public engine::Component {
public:
    bool isActive = false;
    bool isPumping = false;
    bool hasPedalled = false;
    bool canTrick = false;
    bool isTricking = false;
    bool hasSpun = false;
    bool isPedalling = false;
    bool isSpinning = false;
    bool shouldCrashSpin = false;
    float spinSpeed = 0.0f;
    bool isGoingUp = false;
    bool fwInAir = false;
    bool bwInAir = false;
    bool fpInAir = true;
    bool bpInAir = true;
    bool isManualling = false;
    bool isNoseManualling = false;
    bool manualPaused = false;
    bool isOnManualPad = false;
    bool bothWheelsTouchedOnManualPad = false;
    bool isIcepicking = false;
    bool isNosepicking = false;
    bool isPegging = false;
    bool isFeebling = false;
    bool isSmithing = false;
    bool grindingPaused = false;
    bool hasCrashed = false;
    bool hasBailed = false;
    bool isRagdoll = false;
    bool hasFinishedLevel = false;
    bool hasBoosted = false;
    bool oppoSpinEnabled = false;
    glm::vec3 startPosition{0.0f};
    glm::vec3 startRiderPosition{0.0f};
    float yRotation = 0.0f;
    float speed = 0.0f;
    glm::vec3 velocity{0.0f};
    glm::vec3 velocityLastFrame{0.0f};

    bikeState();

    void PlayerCrashed();
    void ResetState();
    // The level's end has been counted (finished, and marked completed for the challenges):
    // the run's results stand, and nothing the bike does afterwards is a crash.
    bool LevelResultsFinal() const;
    void ResetManual();
    void ResetGrindBools();
    void ResetAdvancedGrinds();
    void SetupLayermask();

    void addTrickToCurrentTricks(const std::string& trick) { _currentTricks.push_back(trick); }
    void clearCurrentTricks() { _currentTricks.clear(); }
    const std::vector<std::string>& currentTricks() const { return _currentTricks; }

    // Read-only views of the private flags, for the run report and the tests.
    bool hasTakenOff() const { return _hasTakenOff; }
    bool isBackflipStarted() const { return backflipStarted; }
    bool isFrontflipStarted() const { return frontflipStarted; }
    bool frontOverGrind() const { return _fwOverGrind; }
    bool backOverGrind() const { return _bwOverGrind; }
    bool frontLandedOnPad() const { return frontOnPad; }
    bool backLandedOnPad() const { return backOnPad; }
    bool advancedGrinds() const { return advancedGrindsEnabled; }
    int wheelRayMask() const { return layermask; }
    // How many flips were logged since the scene started (never reset).
    int backflipsLogged = 0;
    int frontflipsLogged = 0;

private:
    void Start() override;
    void Update() override;

    void SetAirBools();
    void SetWheelAirBool(engine::GameObject* tyre, bool front, bool& inAir, bool& overGrind, bool& onPad);
    void SetCanTrick();
    void SetPegBools();
    void SetGoingUpBool();
    void SetSpeed();
    void SetVelocityLastFrame();
    void SetVelocity();
    void SetManualBools();
    void FlipLogger();
    void SmithControl();
    void FeebleControl();
    void SetGrindBools();
    void TakeOffAndLandingUpdate();
    void SetYRotation();
    bool FullyAirborne() const { return fwInAir && bwInAir && fpInAir && bpInAir; }

    engine::Sequence CanTrickTrigger(float t);
    engine::Sequence ManualTrigger(float t);
    engine::Sequence NoseManualTrigger(float t);
    engine::Sequence StopManuals(float t);
    engine::Sequence IcepickTrigger(float t);
    engine::Sequence NosepickTrigger(float t);
    engine::Sequence PeggerTrigger(float t);
    engine::Sequence ResetGrindBoolsWithDelay(float t);
    engine::Sequence FeebleTimer();
    engine::Sequence SmithTimer();
    engine::Sequence TakeOffLandingTimer();
    engine::Sequence DisableOppoSpinWithDelay();

    // Calls into the trick controller and the rider's blob shadow; each does nothing while
    // that component is not in the scene.
    void LogBackflipToTricks();
    void LogFrontflipToTricks();
    void ScoreManualWithTricks();
    void EnableShadow();
    void DisableShadow();

    bool canTrickTimerStarted = false;
    bool frontOnPad = false, backOnPad = false;
    bool _icepickStarted = false, _nosepickStarted = false, _peggerStarted = false;
    bool _grindResetStarted = false;
    bool _manualStarted = false, _noseManualStarted = false;
    bool takeOffLandingTimerActive = false;
    bool _hasTakenOff = false;
    bool backflipStarted = false, frontflipStarted = false;
    bool smithTimerStarted = false, feebleTimerStarted = false;
    bool smithDetectionComplete = false, feebleDetectionComplete = false;
    bool grindsNeedReset = false;
    bool _fwOverGrind = false, _bwOverGrind = false;
    bool _fwColliderActive = false, _bwColliderActive = false;
    std::vector<std::string> _currentTricks;
    engine::GameObject* rider = nullptr;
    engine::GameObject* rider_rotation = nullptr;
    engine::GameObject* frontWheel = nullptr;
    engine::GameObject* backWheel = nullptr;
    engine::GameObject* frontPeg = nullptr;
    engine::GameObject* backPeg = nullptr;
    engine::GameObject* shadowController = nullptr;
    engine::Rigidbody* body_ = nullptr;
    TrickLog* trickController_ = nullptr;  // the trick controller, which scores the flips
    int layermask = 270848;
    bool advancedGrindsEnabled = false;
};

}  // namespace dirtline
