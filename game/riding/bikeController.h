#pragma once
// Makes the bike move: every force and torque the game puts on the riding body (the pump, the
// lean, the boost and racer take-offs, the start push, the finish-line skid, the push along a
// rail), the crash rules, the crash itself and the restart. On "2. Player".
#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "game/riding/RideControls.h"
#include "game/riding/RiderAnimation.h"

namespace engine {
class Rigidbody;
}

namespace dirtline {

class bikeState;
class ragdollController;
class challengeController;

class bikeController : public engine::Component {
public:
    engine::GameObject* frontWheel = nullptr;
    engine::GameObject* backWheel = nullptr;
    engine::GameObject* bike = nullptr;
    engine::GameObject* rider = nullptr;
    engine::GameObject* riderParent = nullptr;
    bool glitchModeEnabled = false;
    float boostGlitchMultiplierUp = 1.0f;
    float racerGlitchMultiplierUp = 1.0f;
    float boostGlitchMultiplierAcross = 1.0f;
    float racerGlitchMultiplierAcross = 1.0f;
    // The input manager's control values.
    RideControls* inputManager_ = nullptr;
    bikeState* bikeState_ = nullptr;
    ragdollController* ragdollController_ = nullptr;
    challengeController* challengeController_ = nullptr;
    // The rider's animation controller.
    RiderAnimation* animController = nullptr;
    bool crashTimerStarted = false;
    float maxManualRotationSpeed = 1.8f;
    float startTime = 0.0f;
    float startTimer = 0.0f;
    bool pumpReleased = false;
    bool canBoost = false;
    float rotateMultiplier = 0.0f;
    bool pumpTimerStarted = false;
    bool skidForceApplied = false;
    glm::vec3 initialBikeRot{0.0f};
    glm::vec3 initialBikePos{0.0f};
    float forceAdjustment = 0.85f;

    bikeController();
    using engine::Component::StartSequence;

    void PumpBike();
    void PumpOnRail();
    void RotateBike();
    void BoostAndRacer();
    bool PumpReleaseCheck();
    void StartSequence();
    void ApplyStartForce();
    void SkidForce();
    void CheckIfCrashed();
    void Crash();
    void UpdateAchievements();
    void resetBike();

    // How many times Crash ran since the scene started, for the run report.
    int crashCount = 0;

private:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void TooSlowCheck();
    // After the finish: the bike is braked to rest.
    void RunOut();

    engine::Sequence PumpInAirTimer();
    engine::Sequence crashTimer();
    engine::Sequence StartForce(float time);
    engine::Sequence ApplySkidForce(float time);
    engine::Sequence SetKinematicAfterOneFrame();

    bool BothWheelsDown() const;
    bool BothWheelsUp() const;
    bool PegOnGrind() const;
    bool AllFourInAir() const;
    float SkidClipLength() const;

    // Calls into the rider's animation and the in-level screen; each does nothing while that
    // part is not in the scene. The rest of the level answers the start of a run, the restart
    // and the crash as events (RideEvents).
    bool IdleTrickPlaying() const;
    bool OverlayActive() const;
    void StartIdleHopOn();
    void BoostRacerTweenIn(const char* text);
    void TopTextTweenIn(const char* text, float delay);
    void CrashTweenIn();
    void ClearMessageQueue();
    void CrashMessage();

    engine::Rigidbody* body_ = nullptr;
    double startTimeExact_ = 0.0;
    bool stepClockRestarted_ = false;
};

}  // namespace dirtline
