/*
 * Drives the bike through a run, from the first pump to a crash, a finish or a restart. Update
 * handles restarts, the step clock and the pump and skid timers; FixedUpdate turns the controls
 * into forces on the body; LateUpdate then judges crashes from the state those steps left. The
 * flags in bikeState link the three, and isActive separates a waiting bike from a running one.
 * Timed pushes run as named sequences and repeating calls, which resetBike has to stop by the same
 * names.
 */
#include "game/riding/bikeController.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animation.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/progression/GameManager.h"
#include "game/progression/challengeController.h"
#include "game/riding/RideEvents.h"
#include "game/riding/RideScreen.h"
#include "game/riding/bikeState.h"
#include "game/riding/ragdollController.h"
#include "game/savedata/GameData.h"

namespace dirtline {

namespace {

// Pump forces, scaled by forceAdjustment.
constexpr float groundPumpForward = 7.5f;
constexpr float groundPumpDown = 7.0f;
constexpr float groundPumpLift = 0.5f;
constexpr float risingFast = 3.0f;
constexpr float wheeliePumpForward = 10.0f;
constexpr float wheeliePumpUp = 3.0f;
constexpr float manualPumpForward = 3.0f;
constexpr float airPumpDown = 28.5f;
// Pumping in the air adds no more downward force once the bike falls at this speed or faster.
constexpr float airPumpTerminalFall = -28.0f;
constexpr float railPush = 2.0f;
// Lean.
constexpr float manualLeanTorque = 80.0f;
constexpr float airLeanTorque = 55.0f;
// Bounds the lean stored in rotateMultiplier, in either direction.
constexpr float preloadLimit = 1.4f;
// A divisor applied once a physics step, not a rate per second: 1.4 falls to 1.25, then to about
// 1.12.
constexpr float preloadDecay = 1.12f;
// Start push and skid.
constexpr float startPushTime = 0.4f;
constexpr float startPushSeconds = 0.3f;
constexpr float startRepeatInterval = 0.01f;
constexpr float skidRepeatInterval = 0.1f;
constexpr float skidSpeed = 17.0f;
constexpr float skidBrake = -100.0f;
// Crash rules.
constexpr float slamLoss = -700.0f;
// The square of 5, so speeds can be compared without a square root.
constexpr float tooSlowSquared = 25.0f;
constexpr float tooSlowSeconds = 2.5f;
constexpr float pumpInAirSeconds = 0.4f;
constexpr float idleSpeed = 0.8f;
// After the finish line the rider lets the bike run out: the pump no longer drives it and it
// is braked to a stop (m/s² while a wheel is down), well inside the level's run-out.
constexpr float runOutBrake = 10.0f;

}  // namespace

bikeController::bikeController() {
    // These names must match the strings given to InvokeRepeating and CancelInvoke below.
    Answers("ApplyStartForce", &bikeController::ApplyStartForce);
    Answers("SkidForce", &bikeController::SkidForce);
}

// Caches the components and rig parts and records the pose that resetBike returns to. A missing
// part is only logged, so the methods that run each frame or step check the pointers they can't do
// without before anything else.
void bikeController::Start() {
    inputManager_ = GetComponent<RideControls>();
    bikeState_ = GetComponent<bikeState>();
    ragdollController_ = GetComponent<ragdollController>();
    challengeController_ = GetComponent<challengeController>();
    body_ = GetComponent<engine::Rigidbody>();
    animController = GetComponent<RiderAnimation>();
    frontWheel = engine::GameObject::Find("bike_mdl:FrontWheelControl");
    backWheel = engine::GameObject::Find("bike_mdl:RearWheelControl");
    bike = engine::GameObject::Find("riderAndBike");
    rider = engine::GameObject::Find("HipControl");
    riderParent = engine::GameObject::Find("PlacementControl");
    if (!inputManager_ || !bikeState_ || !ragdollController_ || !body_ || !frontWheel || !backWheel || !bike || !rider ||
        !riderParent)
        LogError("the player is missing a riding component or a named part of the rig");
    initialBikeRot = transform().eulerAngles();
    initialBikePos = transform().position();
    if (bike)
        if (auto* anim = bike->GetComponent<engine::Animation>())
            if (anim->Play("Idle"))
                if (engine::AnimationState* idle = anim->State("Idle")) idle->speed = idleSpeed;
    // Besides these stronger multipliers, the mode relaxes CheckIfCrashed: pegs may touch down in
    // a trick, a sudden loss of speed is no slam, and a manual pad suspends the checks.
    if (GameData::Main().GetInt("glitchModeEnabled", 0) == 1) {
        glitchModeEnabled = true;
        boostGlitchMultiplierUp = 4.0f;
        racerGlitchMultiplierUp = 3.5f;
        boostGlitchMultiplierAcross = 1.3f;
        racerGlitchMultiplierAcross = 1.3f;
    }
}

bool bikeController::BothWheelsDown() const { return !bikeState_->fwInAir && !bikeState_->bwInAir; }
bool bikeController::BothWheelsUp() const { return bikeState_->fwInAir && bikeState_->bwInAir; }
bool bikeController::PegOnGrind() const { return !bikeState_->fpInAir || !bikeState_->bpInAir; }
bool bikeController::AllFourInAir() const { return BothWheelsUp() && bikeState_->fpInAir && bikeState_->bpInAir; }

// --- Every frame ---

void bikeController::Update() {
    if (!bikeState_ || !inputManager_) return;
    // Every restart the controls or a panel raise comes here once, even when the control that
    // raised it is let go before this update.
    if (inputManager_->TakeRestartRequest() && bikeState_->isActive) {
        // The bike is put back before the challenge is reset, so the challenge starts over from an
        // idle bike.
        resetBike();
        if (challengeController_) challengeController_->Reset();
    }
    // A run plays out the same whenever it starts: the physics steps start over from the frame
    // in which the first pump is seen, so the steps fall on the frames (and the controls reach
    // the steps) exactly as in any other run started the same way.
    if (!bikeState_->isActive && inputManager_->pumpCtrl && !IdleTrickPlaying() && !stepClockRestarted_) {
        runtime().RestartFixedStepClock();
        // Nor does the rider's pose, the idle clip's phase, or what the physics carried over
        // from earlier steps (the last run's contacts and the ragdoll's joint frames among
        // them) reach into this run: the joints are made again at the next step, from the
        // poses the start leaves.
        RideEvents::Raise(gameObject(), RideEvents::started);
        auto& world = runtime().Service<engine::PhysicsWorld>();
        // The world is rebuilt from the poses it holds, so the start poses (the sign put back
        // among them) reach it first; otherwise where the sign had settled while the rider
        // waited would shape the rebuilt world, and the run would drift from another by
        // fractions of a millimetre once the sign moves.
        world.SyncTransforms();
        world.ForgetSimulationState();
        // isActive turns true only in a later physics step, and several frames may pass before it.
        // This flag keeps the clock restart and the started message to one per run; resetBike
        // clears it.
        stepClockRestarted_ = true;
    }
    // One boost or racer is allowed until both wheels are down together again; landing on one
    // wheel doesn't renew it.
    if (BothWheelsDown() && bikeState_->hasBoosted) bikeState_->hasBoosted = false;
    // Called for its effect on pumpReleased; the result isn't needed here.
    PumpReleaseCheck();
    if (!pumpReleased && BothWheelsUp() && inputManager_->pumpHeldForTime && !pumpTimerStarted)
        StartSequence("PumpInAirTimer", PumpInAirTimer());
    // The brake lasts half the skid clip. skidForceApplied stays set until resetBike, so this
    // happens once a run.
    if (bikeState_->hasFinishedLevel && BothWheelsDown() && !skidForceApplied && !bikeState_->hasCrashed)
        StartSequence("ApplySkidForce", ApplySkidForce(SkidClipLength() * 0.5f));
}

// Keeps a latch that FixedUpdate reads: letting go of the pump with both wheels up sets it, and
// either wheel touching down clears it. A pump held through take-off therefore doesn't at once
// become an air pump.
bool bikeController::PumpReleaseCheck() {
    if (BothWheelsUp() && !inputManager_->pumpCtrl && !pumpReleased) pumpReleased = true;
    if (pumpReleased && !BothWheelsUp()) pumpReleased = false;
    return pumpReleased && BothWheelsUp();
}

float bikeController::SkidClipLength() const {
    if (bike)
        if (auto* anim = bike->GetComponent<engine::Animation>())
            if (engine::AnimationState* skid = anim->State("skid")) return skid->length();
    // Without the bike, its animation or the clip, the skid sequence waits zero seconds.
    return 0.0f;
}

// --- Every physics step ---

void bikeController::FixedUpdate() {
    if (!bikeState_ || !inputManager_ || !body_) return;
    bikeState& s = *bikeState_;
    const RideControls& in = *inputManager_;
    // StartSequence sets isActive at once, so a held pump can't start the run again on the next
    // step.
    if (!s.isActive && in.pumpCtrl && !IdleTrickPlaying()) StartSequence();
    // Leaning comes before the finish check, so the rider can still level the bike after crossing
    // the line in the air.
    if (!s.hasCrashed) RotateBike();
    if (s.hasFinishedLevel && !s.hasCrashed) {
        RunOut();
        return;
    }
    // canBoost is still the value the previous step left: true if a wheel was down then. As
    // BoostAndRacer also needs everything in the air, a boost can only take hold in the first step
    // after both wheels leave the ground, with the pegs clear and the control on in that step.
    if (canBoost && (in.shouldBoost || in.shouldRacer || engine::Input::GetKey("1") || engine::Input::GetKey("2")))
        BoostAndRacer();
    if (!BothWheelsUp()) {
        canBoost = true;
        if (in.pumpCtrl && !s.isOnManualPad) {
            PumpBike();
            if (PegOnGrind() && in.pumpCtrl) PumpOnRail();
        }
        return;
    }
    canBoost = false;
    // In the air a pump counts if it was let go since take-off, or isn't yet a long hold. A long
    // hold carried over from the ground waits for PumpInAirTimer to set pumpReleased.
    if (s.isPedalling || (in.pumpCtrl && (pumpReleased || !in.pumpHeldForTime))) PumpBike();
    else if (s.isPumping) s.isPumping = false;
    if (PegOnGrind() && in.pumpCtrl) PumpOnRail();
}

void bikeController::RunOut() {
    if (BothWheelsUp()) return;
    const glm::vec3 v = body_->velocity;
    const float speed = glm::length(v);
    // A bike at rest has no direction to brake in, and dividing by its speed would give invalid
    // numbers.
    if (speed <= 0.0f) return;
    // Capped at the remaining speed so that braking never turns into reversing. With a 0.02 s step
    // each change is 0.2 m/s, but at 0.1 m/s only 0.1 is taken off.
    const float change = std::min(runOutBrake * engine::Time::fixedDeltaTime, speed);
    body_->AddForce(-v / speed * change, engine::ForceMode::VelocityChange);
}

// Picks forces by which wheels are down. isPumping is set even with a peg on a grind surface,
// where this method adds no force and PumpOnRail does the pushing.
void bikeController::PumpBike() {
    bikeState_->isPumping = true;
    if (PegOnGrind()) return;
    const float a = forceAdjustment;
    const float vy = body_->velocity.y;
    const glm::vec3 back = backWheel->transform().position();
    const glm::vec3 front = frontWheel->transform().position();
    const bool fwUp = bikeState_->fwInAir, bwUp = bikeState_->bwInAir;
    if (!fwUp && !bwUp) {
        // Each wheel is pushed along its own forward axis at its own position, so the drive
        // follows a slope or a curve under the bike.
        body_->AddForceAtPosition(backWheel->transform().forward() * (groundPumpForward * a), back);
        body_->AddForceAtPosition(frontWheel->transform().forward() * (groundPumpForward * a), front);
        // Below 3 m/s of climb each wheel is pressed down with 7 * a to hold the ground; at 3 or
        // more that would fight the take-off, so each gets a lift of 0.5 * a.
        const glm::vec3 press = vy < risingFast ? glm::vec3(0.0f, -groundPumpDown * a, 0.0f)
                                                : glm::vec3(0.0f, groundPumpLift * a, 0.0f);
        body_->AddForceAtPosition(press, back);
        body_->AddForceAtPosition(press, front);
    } else if (fwUp && !bwUp) {
        body_->AddForceAtPosition(glm::vec3(wheeliePumpForward * a, 0.0f, 0.0f), back);
        // The lift is left out while the bike is falling.
        if (vy >= 0.0f) body_->AddForceAtPosition(backWheel->transform().up() * (wheeliePumpUp * a), back);
        if (bikeState_->isManualling && !bikeState_->isOnManualPad)
            body_->AddForceAtPosition(glm::vec3(manualPumpForward * a, 0.0f, 0.0f), back);
    } else if (!fwUp && bwUp) {
        body_->AddForceAtPosition(glm::vec3(wheeliePumpForward * a, 0.0f, 0.0f), front);
        // The force is negative along the wheel's up axis, so it presses the front wheel down
        // where the wheelie case lifts the back one.
        body_->AddForceAtPosition(frontWheel->transform().up() * (-wheeliePumpUp * a), front);
        if (bikeState_->isNoseManualling && !bikeState_->isOnManualPad)
            body_->AddForceAtPosition(glm::vec3(manualPumpForward * a, 0.0f, 0.0f), back);
    } else if (vy > airPumpTerminalFall) {
        // Pushes at the body's centre of mass, so it hastens the fall without adding spin.
        body_->AddForce(glm::vec3(0.0f, -airPumpDown * a, 0.0f));
    }
}

// Pushes along the bike's own right axis, and down in world space to keep the pegs on the rail.
// Neither force is scaled by forceAdjustment.
void bikeController::PumpOnRail() {
    body_->AddForce(transform().right() * railPush);
    body_->AddForce(glm::vec3(0.0f, -railPush, 0.0f));
}

// Turns the lean control into torque about z, where a positive lean gives a negative torque.
// Leaning also builds up rotateMultiplier, a preload that is spent only with wheels and pegs all
// clear. A lean of 1 held for a second on the ground stores 0.85, and take-off then gives -55 *
// (1.05 + 0.85) = -104.5.
void bikeController::RotateBike() {
    const bikeState& s = *bikeState_;
    const float c = inputManager_->leanCtrl;
    // Moves any lean 0.05 further from zero, so 0.5 becomes 0.55, while a centred control stays
    // exactly 0 and gives no torque of its own.
    const float cp = c > 0.0f ? c + 0.05f : (c < 0.0f ? c - 0.05f : 0.0f);
    const float dt = engine::Time::fixedDeltaTime;
    float& m = rotateMultiplier;
    // The preload builds at a rate per second, faster for positive leans and faster on the ground
    // than in the air. A smaller lean, or having just one wheel down, falls through to the decay.
    if (c < -0.25f && BothWheelsDown()) m += -0.62f * dt;
    else if (c > 0.2f && BothWheelsDown()) m += 0.85f * dt;
    else if (c < -0.3f && BothWheelsUp()) m += -0.52f * dt;
    else if (c > 0.27f && BothWheelsUp()) m += 0.75f * dt;
    else m = m / preloadDecay;
    m = engine::Mathf::Clamp(m, -preloadLimit, preloadLimit);

    const bool pegsClear = s.fpInAir && s.bpInAir;
    const bool noseAttitude = !s.fwInAir && s.bwInAir;
    // A raised front wheel counts as a manual only with both pegs clear; otherwise the grind cases
    // below decide.
    const bool manualAttitude = s.fwInAir && !s.bwInAir && pegsClear;
    float torque = 0.0f;
    if (noseAttitude || manualAttitude) {
        const float w = body_->angularVelocity.z;
        const float cap = maxManualRotationSpeed;
        // Here the torque opposes the present spin, so it's allowed at any speed. The branch after
        // it adds to the spin and stops at maxManualRotationSpeed, which keeps a held lean from
        // whipping the bike over.
        if ((cp > 0.0f && w > 0.0f) || (cp < 0.0f && w < 0.0f)) torque = -manualLeanTorque * cp;
        else if ((w > 0.0f && w < cap) || (w < 0.0f && w > -cap)) torque = -manualLeanTorque * cp;
    } else if (pegsClear || s.isFeebling || s.isSmithing) {
        // With a wheel or peg still in contact there's no torque, so leaning before take-off only
        // stores preload.
        if (AllFourInAir()) torque = -airLeanTorque * (cp + m);
    } else {
        // On the other grinds the lean acts directly and the stored preload is left out.
        torque = -airLeanTorque * cp;
    }
    if (torque != 0.0f) body_->AddTorque(glm::vec3(0.0f, 0.0f, torque));
}

// Boost trades speed along x for height and works only while rising; racer trades vertical motion
// for forward speed. Boost is tested first, so it wins if both controls are on in a climb. Both
// set hasBoosted, which bars another until Update clears it.
void bikeController::BoostAndRacer() {
    if (!AllFourInAir()) return;
    bikeState& s = *bikeState_;
    const float vx = s.velocity.x, vy = s.velocity.y;
    const bool boost = inputManager_->shouldBoost || engine::Input::GetKey("1");
    const bool racer = inputManager_->shouldRacer || engine::Input::GetKey("2");
    if (boost && s.isGoingUp && !s.hasBoosted) {
        const float Ba = boostGlitchMultiplierAcross, Bu = boostGlitchMultiplierUp;
        if (body_->velocity.x > 5.0f) {
            // With multipliers of 1, vx = 10 and vy = 5 give -110 along x and 45 upward. At 5 m/s
            // or less the gentler factors below take less from an already slow bike.
            body_->AddForce(glm::vec3(-11.0f * vx * Ba, 0.0f, 0.0f));
            body_->AddForce(glm::vec3(0.0f, 9.0f * vy * Bu, 0.0f));
        } else {
            body_->AddForce(glm::vec3(-4.0f * vx * Ba, 0.0f, 0.0f));
            body_->AddForce(glm::vec3(0.0f, 8.0f * vy * Bu, 0.0f));
        }
        // Drops the stored lean so that it doesn't go on adding spin after the boost.
        rotateMultiplier = 0.0f;
        s.hasBoosted = true;
        BoostRacerTweenIn("BOOST!");
        return;
    }
    if (racer && !s.hasBoosted) {
        const float Ru = racerGlitchMultiplierUp, Ra = racerGlitchMultiplierAcross;
        body_->AddForce(transform().right() * (13.0f * vx * Ru));
        body_->AddForce(glm::vec3(4.0f * vx * Ru, 0.0f, 0.0f));
        // Works against vertical motion either way: with a multiplier of 1, a climb of 4 gives -60
        // and a fall of -4 gives 60.
        body_->AddForce(glm::vec3(0.0f, -15.0f * vy * Ra, 0.0f));
        s.hasBoosted = true;
        BoostRacerTweenIn("RACER!");
        rotateMultiplier = 0.0f;
    }
}

// --- The start push and the skid ---

void bikeController::StartSequence() {
    bikeState_->isActive = true;
    StartIdleHopOn();
    Component::StartSequence("StartForce", StartForce(startPushTime));
}

engine::Sequence bikeController::StartForce(float time) {
    // Waits 0.9 * 0.4 = 0.36 s after the hop-on begins before the bike is let go.
    co_await engine::Seconds(0.9f * time);
    const float a = forceAdjustment;
    const float f = engine::Time::fixedDeltaTime;
    // The waiting bike is kinematic, and forces don't move a kinematic body, so this must come
    // before the first push.
    body_->isKinematic = false;
    // Dividing by the step length makes the speed gained independent of it: over one step it's 180
    // * a / 50 = 3.6 * a.
    body_->AddForce(glm::vec3(180.0f * a / (f * 50.0f), 0.0f, 0.0f), engine::ForceMode::Acceleration);
    startTimer = 0.0f;
    startTime = engine::Time::time;
    startTimeExact_ = engine::Time::timeExact;
    InvokeRepeating("ApplyStartForce", 0.0f, startRepeatInterval);
}

void bikeController::ApplyStartForce() {
    // startTimer is updated after the push, so it holds the time of the previous call. With calls
    // at exact 0.01 s intervals, the one at 0.30 s still pushes and the one at 0.31 s ends the
    // repeats.
    if (startTimer < startPushSeconds) {
        const float a = forceAdjustment;
        const float f = engine::Time::fixedDeltaTime;
        body_->AddForce(glm::vec3(5.0f * a / (f * 60.0f), 0.0f, 0.0f), engine::ForceMode::Acceleration);
        // Measured on the precise clock and kept to the microsecond, so the last push falls the
        // same way at any game time (the float clock's rounding grows with the time).
        startTimer = static_cast<float>(std::round((engine::Time::timeExact - startTimeExact_) * 1.0e6) / 1.0e6);
    } else {
        CancelInvoke("ApplyStartForce");
    }
}

engine::Sequence bikeController::ApplySkidForce(float time) {
    skidForceApplied = true;
    InvokeRepeating("SkidForce", 0.0f, skidRepeatInterval);
    co_await engine::Seconds(time);
    CancelInvoke("SkidForce");
}

void bikeController::SkidForce() {
    // Brakes only above skidSpeed; RunOut does the rest of the stopping.
    if (body_->velocity.x > skidSpeed) body_->AddForce(glm::vec3(skidBrake, 0.0f, 0.0f));
}

engine::Sequence bikeController::PumpInAirTimer() {
    pumpTimerStarted = true;
    co_await engine::Seconds(pumpInAirSeconds);
    pumpTimerStarted = false;
    // Treats a long hold as a fresh pump from here on. If the bike has landed meanwhile, the next
    // PumpReleaseCheck clears it again.
    pumpReleased = true;
}

engine::Sequence bikeController::SetKinematicAfterOneFrame() {
    co_await engine::NextFrame();
    // Holds the waiting bike in place until StartForce releases it.
    body_->isKinematic = true;
}

// --- Crashes ---

void bikeController::LateUpdate() {
    if (!bikeState_) return;
    CheckIfCrashed();
    TooSlowCheck();
}

void bikeController::CheckIfCrashed() {
    bikeState& s = *bikeState_;
    if (!s.isActive) return;
    // Once the level's end has been counted, the run's results stand: nothing the bike does
    // afterwards is a crash.
    if (bikeState_->LevelResultsFinal()) return;
    // The state can be marked as crashed elsewhere; this carries out the crash. Crash sets
    // isRagdoll, so it isn't repeated on the next frame.
    if (s.hasCrashed && !s.isRagdoll) {
        Crash();
    } else {
        if (s.isPedalling) return;
        if (glitchModeEnabled && s.isOnManualPad) return;
        if (!s.hasCrashed) {
            const bool wheelDown = !s.fwInAir || !s.bwInAir;
            const bool pegDown = PegOnGrind();
            // Touching down on a wheel in the middle of a trick or a crash spin is a crash;
            // touching a peg is one too, except in glitch mode.
            if ((s.shouldCrashSpin && wheelDown) || (s.isTricking && wheelDown) ||
                (!glitchModeEnabled && s.shouldCrashSpin && pegDown) ||
                (!glitchModeEnabled && s.isTricking && pegDown)) {
                Crash();
            } else if (!glitchModeEnabled) {
                const float v2 = glm::dot(s.velocity, s.velocity);
                const float last2 = glm::dot(s.velocityLastFrame, s.velocityLastFrame);
                // Squared speeds make the same loss count for more when fast. Dropping from 30 to
                // 10 gives 100 - 900 = -800, a slam; from 27 to 10 gives 100 - 729 = -629, which
                // isn't. Below about 26.5 even a dead stop doesn't reach the limit.
                if (v2 - last2 < slamLoss) {
                    Crash();
                    // Comes after Crash, which clears the message queue and would take this text
                    // with it.
                    TopTextTweenIn("SLAM! Ride smoother, yo!", 0.1f);
                }
            }
        }
    }
    // Asked for again on later frames while the rider is down, until a panel covers play.
    if (s.hasCrashed && !OverlayActive()) CrashTweenIn();
}

// Starts a countdown when the bike rolls below 5 m/s on both wheels and stops it only when the
// speed is back at 5 or more. Lifting a wheel while slow doesn't stop it. A missing GameManager
// counts as not paused.
void bikeController::TooSlowCheck() {
    bikeState& s = *bikeState_;
    const bool paused = GameManager::Instance && GameManager::Instance->isPaused;
    const float v2 = glm::dot(s.velocity, s.velocity);
    if (BothWheelsDown() && !s.hasFinishedLevel && !paused && !s.hasCrashed && s.isActive && !crashTimerStarted &&
        v2 < tooSlowSquared) {
        Component::StartSequence("crashTimer", crashTimer());
        crashTimerStarted = true;
    } else if (!s.hasFinishedLevel && !paused && !s.hasCrashed && crashTimerStarted) {
        if (v2 >= tooSlowSquared) {
            StopSequence("crashTimer");
            crashTimerStarted = false;
        }
    }
}

engine::Sequence bikeController::crashTimer() {
    co_await engine::Seconds(tooSlowSeconds);
    // A rider who crashed some other way or finished meanwhile is left alone.
    const bikeState& s = *bikeState_;
    if (s.isActive && !s.hasCrashed && !s.hasFinishedLevel) {
        Crash();
        TopTextTweenIn("Too slow!", 0.0f);
    }
    crashTimerStarted = false;
}

void bikeController::Crash() {
    // Checked here as well as in CheckIfCrashed, because crashTimer calls this method directly.
    if (bikeState_->LevelResultsFinal()) return;
    ++crashCount;
    UpdateAchievements();
    // The ragdoll must be on before the crash force is applied, and both come before the crashed
    // message, whose listeners may count on them.
    if (ragdollController_) ragdollController_->EnableRagdoll(1);
    bikeState_->isRagdoll = true;
    bikeState_->SetEnabled(false);
    bikeState_->PlayerCrashed();
    if (ragdollController_) ragdollController_->ApplyCrashForce();
    // The trick controller and the rider's animation stop; the riding controls fade out.
    RideEvents::Raise(gameObject(), RideEvents::crashed);
    // A fall after the finish line still throws the rider off but leaves the screen's messages
    // alone.
    if (!bikeState_->hasFinishedLevel) {
        ClearMessageQueue();
        CrashMessage();
    }
}

void bikeController::UpdateAchievements() {
    GameData& data = GameData::Main();
    data.SetInt("numOfSlams", data.GetInt("numOfSlams", 0) + 1);
    // Once this is set, later crashes add to numOfSlams but no longer touch the records of clean
    // finishes.
    if (data.GetInt("zorvane_challenge_completed", 0) == 1) return;
    if (GameManager::Instance)
        for (const auto& [id, record] : GameManager::Instance->challengeDictionary)
            if (record) data.SetInt(record->levelFileName + "_finished_without_crashing", 0);
    // One crash clears the clean finishes of all levels in the dictionary, so the count returns to
    // zero with them.
    data.SetInt("levelsCompletedWithoutCrashing", 0);
}

// --- Restart ---

void bikeController::resetBike() {
    crashTimerStarted = false;
    StopSequence("crashTimer");
    pumpReleased = true;
    canBoost = false;
    rotateMultiplier = 0.0f;
    // Undoes the disabling in Crash; a restart in mid-ride passes here as well, with nothing to
    // undo.
    bikeState_->SetEnabled(true);
    bikeState_->isActive = false;
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
    body_->SetRotation(none);
    transform().SetRotation(none);
    if (bike) bike->transform().SetRotation(none);
    // The bike stands unrotated at startPosition while the rider is reattached, because
    // startRiderPosition is a world position. The pose recorded in Start is applied afterwards and
    // is the one that stays.
    transform().SetPosition(bikeState_->startPosition);
    // The ragdoll is switched off before the rider is put back under its parent and posed.
    if (ragdollController_) ragdollController_->DisableRagdoll();
    if (rider && riderParent) {
        rider->transform().SetParent(&riderParent->transform(), true);
        rider->transform().SetLocalRotation(none);
        rider->transform().SetPosition(bikeState_->startRiderPosition);
    }
    transform().SetPosition(initialBikePos);
    transform().SetEulerAngles(initialBikeRot);
    bikeState_->ResetState();
    // Left dynamic while the velocities are cleared; the sequence started below freezes the body a
    // frame later.
    body_->isKinematic = false;
    body_->angularVelocity = glm::vec3(0.0f);
    body_->velocity = glm::vec3(0.0f);
    Component::StartSequence("SetKinematicAfterOneFrame", SetKinematicAfterOneFrame());
    bikeState_->isSpinning = false;
    // Both the repeats and the sequences that own them must be stopped. Stopping ApplySkidForce in
    // its wait skips its own CancelInvoke, and a StartForce left waiting would push the idle bike.
    CancelInvoke("ApplyStartForce");
    CancelInvoke("SkidForce");
    StopSequence("StartForce");
    StopSequence("ApplySkidForce");
    skidForceApplied = false;
    stepClockRestarted_ = false;
    // The score and trick controllers, the rider's animation and sound, the trails and the
    // camera start afresh.
    RideEvents::Raise(gameObject(), RideEvents::restarted);
}

// --- Connections to other components ---

bool bikeController::IdleTrickPlaying() const { return animController && animController->IdleTrickPlaying(); }
void bikeController::StartIdleHopOn() {
    if (animController) animController->StartIdleHopOn();
}

// The in-level screen on "UI Root"; none in scenes without one.
static RideScreen* InLevelScreen() {
    // Looked up on each call, so no pointer to a screen is kept from one call to the next.
    engine::GameObject* root = engine::GameObject::Find("UI Root");
    return root ? root->GetComponent<RideScreen>() : nullptr;
}
bool bikeController::OverlayActive() const {
    RideScreen* ui = InLevelScreen();
    // Having no screen counts as having no overlay.
    return ui && ui->OverlayActive();
}
void bikeController::BoostRacerTweenIn(const char* text) {
    if (RideScreen* ui = InLevelScreen()) ui->BoostRacerTweenIn(text);
}
void bikeController::TopTextTweenIn(const char* text, float delay) {
    if (RideScreen* ui = InLevelScreen()) ui->TopTextTweenIn(text, delay);
}
void bikeController::CrashTweenIn() {
    if (RideScreen* ui = InLevelScreen()) ui->CrashTweenIn();
}
void bikeController::ClearMessageQueue() {
    if (RideScreen* ui = InLevelScreen()) ui->ClearMessageQueue();
}
void bikeController::CrashMessage() {
    if (RideScreen* ui = InLevelScreen()) ui->CrashMessage();
}

}  // namespace dirtline
