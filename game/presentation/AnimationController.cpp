/*
 * Poses the rider and bike from the bike state, the body's spin and the lean input. Update eases
 * the "Leaning" clip towards a target; LateUpdate then adds the neck, wheel and grind turns on top
 * of the sampled pose. Timed parts run as named sequences: a pedal stroke raises isPedalling,
 * which holds back the pitch-driven lean, and a later sequence lowers it. Ride events restart the
 * idle, switch the component off at a crash, and switch it on and reset it at a restart.
 */
#include "game/presentation/AnimationController.h"

#include <algorithm>
#include <utility>

#include "engine/animation/Animation.h"
#include "engine/physics/Rigidbody.h"
#include "game/controls/inputManager.h"
#include "game/progression/GameManager.h"
#include "game/riding/RideEvents.h"
#include "game/riding/bikeState.h"

namespace dirtline {

namespace {

// "Leaning" is frozen and scrubbed by hand, counted in 62 steps along the clip.
constexpr float leaningFrames = 62.0f;
// Close to zero, so the clip hardly moves by itself between the times that ScrubLeaning sets.
constexpr float leaningFrozenSpeed = 0.00001f;
constexpr float leanInputFrames = 20.0f;
constexpr float leanTopFrame = 61.0f;
constexpr float leanEaseRate = 10.0f;
constexpr float leanFade = 0.35f;
// Spinning or flipping this fast about z (rad/s) holds the pose at frame 15.
constexpr float fastRotationBelow = -3.5f;
constexpr float fastRotationAbove = 5.0f;
constexpr float fastRotationFrame = 15.0f;
constexpr float fastRotationFade = 0.4f;

constexpr float idleSpeed = 0.8f;
constexpr float hopOnSpeed = 1.4f;
constexpr float hopOnTimeDivisor = 1.9f;
constexpr float hopOnPedalAt = 0.7f;
constexpr float pedalFade = 0.2f;
constexpr float firstPedalSpeed = 1.0f;
constexpr float pedalSpeed = 1.3f;
constexpr float pedalDoneAt = 0.9f;
constexpr float barspinSpeed = 0.8f;
constexpr float barspinWeight = 50.0f;
constexpr float barspinFade = 0.75f;
constexpr float barspinDoneAt = 0.9f;
constexpr float skidSpeed = 2.0f;
constexpr int skidLayer = 2;
constexpr float skidFade = 0.3f;

// Degrees per frame for each unit of speed along the local x axis: a speed of 10 turns the wheels
// 12 degrees a frame.
constexpr float wheelSpinPerSpeed = 1.2f;

constexpr float grindYawStep = 0.5f;
constexpr int grindYawSteps = 10;          // 0 to 5 degrees in half-degree steps
constexpr float grindYawResetStep = 0.05f;
constexpr int grindYawResetSteps = 20;     // the lerp fraction 0 to 1
constexpr float grindYawWrapAbove = 300.0f;
constexpr float grindYawWrapTarget = 359.9f;

}  // namespace

AnimationController::AnimationController() {
    Answers(RideEvents::started, &AnimationController::RideStarted);
    Answers(RideEvents::restarted, &AnimationController::RideRestarted);
    Answers(RideEvents::crashed, &AnimationController::RideCrashed);
    // Bound in the animation data and the scene.
    Answers("Pedal", &AnimationController::Pedal);
    Answers("PlayRandomIdleTrick", &AnimationController::PlayRandomIdleTrick);
}

void AnimationController::Start() {
    bikeState_ = GetComponent<bikeState>();
    inputManager_ = GetComponent<inputManager>();
    body_ = GetComponent<engine::Rigidbody>();
    engine::Transform* model = transform().Find("riderAndBike");
    bike = model ? &model->gameObject() : engine::GameObject::Find("riderAndBike");
    animation = bike ? bike->GetComponent<engine::Animation>() : nullptr;
    if (!bikeState_ || !inputManager_ || !animation)
        LogError("the player is missing its bike state, its input manager or the animated \"riderAndBike\"");
    bikeRotationVector = glm::vec3(0.0f);
    if (animation)
        if (engine::AnimationState* leaning = animation->State("Leaning")) leaning->speed = leaningFrozenSpeed;
}

bool AnimationController::Paused() const { return GameManager::Instance && GameManager::Instance->isPaused; }

// --- Every frame ---

void AnimationController::Update() {
    if (!bikeState_ || !animation) return;
    const bikeState& s = *bikeState_;
    const bool paused = Paused();
    const float spin = body_ ? body_->angularVelocity.z : 0.0f;
    // A spin strictly between the two limits follows the bike's pitch; at or beyond them the pose
    // eases to 15 / 62, about 0.24 of the clip. The trick test stands only in the second branch
    // because AnimateCharacter makes it itself.
    if (!s.hasCrashed && s.isActive && spin > fastRotationBelow && spin < fastRotationAbove && !paused)
        AnimateCharacter();
    else if (!s.hasCrashed && s.isActive && !paused && !s.isTricking)
        ScrubLeaning(fastRotationFrame / leaningFrames, fastRotationFade);
    // Both wheels have to be down, and hasSkidded lets this through once until Reset clears it.
    if (s.hasFinishedLevel && !hasSkidded && !s.fwInAir && !s.bwInAir) Skid();
}

float AnimationController::LeanTargetFrame(float a, float leanCtrl, bool isManualling, bool bwInAir) {
    // A manual with the back wheel down has a range of its own and ignores the lean input: a pitch
    // of 60 gives frame 22, and 90 gives 32.
    if (isManualling && !bwInAir) {
        if (a <= 20.0f) return 2.0f;
        if (a <= 90.0f) return a / 3.0f + 2.0f;
        if (a > 270.0f) return 1.0f;
        return 2.0f;
    }
    // The pitch is folded into a zigzag whose pieces meet: about frame 31 at 0 degrees, 62 at 60,
    // 31 at 180, 0 at 300 and 31 again at 360. A pitch of 30 with a lean of 0.5 gives 46.5 + 10 =
    // 56.5; a pitch of 60 with full lean gives 82, held at 61.
    float d;
    if (a <= 60.0f) d = a / 1.935f + 31.0f;
    else if (a <= 180.0f) d = (a - 60.0f) / -3.87f + 62.0f;
    else if (a <= 300.0f) d = (a - 180.0f) / -3.87f + 31.0f;
    else d = (a - 300.0f) / 1.935f;
    // Leaning back past the clip's last frame is held there; leaning forward is not bounded.
    return std::min(d + leanInputFrames * leanCtrl, leanTopFrame);
}

void AnimationController::AnimateCharacter() {
    const bikeState& s = *bikeState_;
    // Tricks and pedal strokes have clips of their own, which a cross-fade to "Leaning" would push
    // aside.
    if (s.isTricking || s.isPedalling || !bike) return;
    const float pitch = bike->transform().eulerAngles().z;
    const float lean = inputManager_ ? inputManager_->leanCtrl : 0.0f;
    ScrubLeaning(LeanTargetFrame(pitch, lean, s.isManualling, s.bwInAir) / leaningFrames, leanFade);
}

void AnimationController::ScrubLeaning(float target, float fade) {
    // The animation itself must have been checked by the caller, as Update does; only the clip is
    // tested here.
    engine::AnimationState* leaning = animation->State("Leaning");
    if (!leaning) return;
    // Each frame covers a share of the remaining gap: at 0.02 seconds the share is 0.2, so a time
    // of 0.50 with a target of 0.75 becomes 0.55. The clamp keeps a long frame from overshooting.
    const float f = engine::Mathf::Clamp01(engine::Time::deltaTime * leanEaseRate);
    float t = leaning->normalizedTime();
    t += (target - t) * f;
    leaning->SetNormalizedTime(t);
    animation->CrossFade("Leaning", fade);
}

void AnimationController::Skid() {
    // Set even if the clip is missing, so that Update does not try again every frame.
    hasSkidded = true;
    if (!animation) return;
    if (engine::AnimationState* skid = animation->State("skid")) {
        skid->speed = skidSpeed;
        skid->layer = skidLayer;
        skid->weight = 1.0f;
        animation->Blend("skid", 1.0f, skidFade);
    }
}

// --- After the pose is sampled ---

void AnimationController::LateUpdate() {
    if (!bikeState_) return;
    if (!bikeState_->hasCrashed && bikeState_->isActive) HeadRotate();
    if (wheelsShouldRotate) RotateWheels();
    UpdateGrindYaw();
}

void AnimationController::HeadRotate() {
    const bikeState& s = *bikeState_;
    const float y = s.yRotation;
    const float dt = engine::Time::deltaTime;
    const bool crashed = s.hasCrashed;
    const bool allFourInAir = s.fwInAir && s.bwInAir && s.fpInAir && s.bpInAir;
    // The two halves mirror each other. A normal spin winds the offset towards 90 while the yaw is
    // under 180, holds it up to 230 and unwinds it beyond, even if the spin goes on. An opposite
    // spin winds towards -90 above 180, holds down to 100 and unwinds below. Winding needs both
    // wheels and both pedals in the air; 90 degrees at 240 a second take 0.375 seconds.
    if (s.oppoSpinEnabled) {
        if (y < 100.0f && spinHeadRot < 0.0f && !crashed) {
            spinHeadRot += 250.0f * dt;
        } else if (s.isSpinning) {
            if (spinHeadRot > -90.0f && y > 180.0f && allFourInAir && !crashed) spinHeadRot -= 240.0f * dt;
        } else if (spinHeadRot < 0.0f) {
            spinHeadRot += 300.0f * dt;
        }
    } else {
        if (y > 230.0f && spinHeadRot > 0.0f && !crashed) {
            spinHeadRot -= 250.0f * dt;
        } else if (s.isSpinning) {
            if (spinHeadRot < 90.0f && y < 180.0f && allFourInAir && !crashed) spinHeadRot += 240.0f * dt;
        } else if (spinHeadRot > 0.0f) {
            spinHeadRot -= 300.0f * dt;
        }
    }
    if (bike) {
        const float z = bike->transform().eulerAngles().z;
        // The head tips to about -30 degrees in 0.2 seconds while the bike is over, and comes back
        // at the slower 100 degrees a second.
        if (z > 150.0f && z < 280.0f && !crashed && flipHeadRot > -30.0f) flipHeadRot -= 150.0f * dt;
        else if ((z > 280.0f || z < 150.0f) && flipHeadRot < 0.0f) flipHeadRot += 100.0f * dt;
    }
    if (neckJoint) {
        const glm::vec3 e = neckJoint->transform().localEulerAngles();
        // The offsets are totals, not steps, so this relies on the clip having set the neck afresh
        // this frame; otherwise they would add up from frame to frame.
        neckJoint->transform().SetLocalEulerAngles({e.x + spinHeadRot, e.y, e.z + flipHeadRot});
    }
}

void AnimationController::RotateWheels() {
    const bikeState& s = *bikeState_;
    // With both wheels in the air the last speed is kept, so they spin on through a jump; one
    // wheel down is enough to follow the body again.
    if (!(s.fwInAir && s.bwInAir) && body_)
        wheelRotSpeed = wheelSpinPerSpeed * transform().InverseTransformDirection(body_->velocity).x;
    if (Paused()) return;
    wheelRot += wheelRotSpeed;
    if (wheelRot > 360.0f) wheelRot -= 360.0f;
    // The clips set the wheels' pose every frame, so the whole angle is turned on top of it.
    // The two wheel models spin about different local axes.
    if (frontWheel) frontWheel->transform().Rotate(glm::vec3(wheelRot, 0.0f, 0.0f));
    if (backWheel) backWheel->transform().Rotate(glm::vec3(0.0f, 0.0f, wheelRot));
}

// --- Grind yaw ---

void AnimationController::UpdateGrindYaw() {
    const bikeState& s = *bikeState_;
    // Only one yaw runs at a time: a new grind takes over from the one before.
    auto begin = [this](const char* name, engine::Sequence sequence) {
        StopSequence("RotateBikeForGrinds");
        StopSequence("ResetBikeForGrinds");
        StartSequence(name, std::move(sequence));
    };
    // The flags make a yaw begin when the grind begins; without them the sequence would be
    // restarted every frame and never get past its first step.
    if (s.isFeebling && !feebleRotationActive) {
        feebleRotationActive = true;
        begin("RotateBikeForGrinds", RotateBikeForGrinds(1));
    } else if (s.isSmithing) {
        if (!smithRotationActive) {
            smithRotationActive = true;
            begin("RotateBikeForGrinds", RotateBikeForGrinds(2));
        }
    } else if (!s.isFeebling && (feebleRotationActive || smithRotationActive)) {
        // One reset serves both grinds, and clearing both flags lets the next one start its own
        // yaw.
        feebleRotationActive = false;
        smithRotationActive = false;
        begin("ResetBikeForGrinds", ResetBikeForGrinds());
    }
}

engine::Sequence AnimationController::RotateBikeForGrinds(int type) {
    // A feeble turns the bike one way, a smith the other.
    const float sign = type == 1 ? -1.0f : 1.0f;
    for (int step = 0; step <= grindYawSteps; ++step) {
        // Pitch and roll are read again at each step so that the bike's own movement goes on; only
        // the yaw is imposed, as an absolute angle that reaches 5 degrees at the eleventh step.
        const glm::vec3 e = transform().eulerAngles();
        bikeRotationVector = glm::vec3(e.x, sign * grindYawStep * static_cast<float>(step), e.z);
        const glm::quat q = engine::EulerToQuat(bikeRotationVector);
        if (body_) body_->SetRotation(q);
        else transform().SetRotation(q);
        co_await engine::NextFrame();
    }
}

engine::Sequence AnimationController::ResetBikeForGrinds() {
    // A feeble's yaw of -5 reads as 355, so it is eased up to 359.9 rather than down through the
    // whole circle; a smith's 5 goes down to 0.
    const float target = transform().eulerAngles().y > grindYawWrapAbove ? grindYawWrapTarget : 0.0f;
    auto set = [this](const glm::vec3& e) {
        bikeRotationVector = e;
        const glm::quat q = engine::EulerToQuat(e);
        if (body_) body_->SetRotation(q);
        else transform().SetRotation(q);
    };
    for (int step = 0; step <= grindYawResetSteps; ++step) {
        // The fraction applies to the yaw as it now stands, not to the one at the start: if
        // nothing else turns the bike, 5 degrees become 5, 4.75, then 4.275, and the last fraction
        // of 1 lands on the target.
        const float i = grindYawResetStep * static_cast<float>(step);
        const glm::vec3 e = transform().eulerAngles();
        set(engine::Lerp(e, glm::vec3(e.x, target, e.z), i));
        co_await engine::NextFrame();
    }
    // Replaces the 359.9 used for the approach with an exact zero.
    const glm::vec3 e = transform().eulerAngles();
    set(glm::vec3(e.x, 0.0f, e.z));
}

// --- Idle, hop-on and pedalling ---

void AnimationController::StartIdle() {
    // A StartPedal still waiting would fade the pedal stroke in over the idle. Once it is stopped
    // nothing else would lower isPedalling, so that is done here.
    StopSequence("StartPedal");
    if (bikeState_) bikeState_->isPedalling = false;
    if (!animation) return;
    // Stopping first makes "Idle" begin again even if it is already playing.
    animation->Stop();
    if (animation->Play("Idle"))
        if (engine::AnimationState* idle = animation->State("Idle")) idle->speed = idleSpeed;
}

void AnimationController::StartIdleHopOn() {
    CancelInvoke();
    // Stays raised through the hop-on and the first stroke, until SetNotPedalling lowers it at the
    // end of the chain.
    if (bikeState_) bikeState_->isPedalling = true;
    float hopOnLength = 0.0f;
    if (animation && animation->Play("Idle_Hopon"))
        if (engine::AnimationState* hop = animation->State("Idle_Hopon")) {
            hop->speed = hopOnSpeed;
            hopOnLength = hop->length();
        }
    // A clip of 1.9 seconds gives a time of 1, so the stroke fades in after 0.7 seconds, about
    // half way through the hop-on at its speed of 1.4. A missing clip gives 0 and the chain still
    // runs to its end.
    StartSequence("StartPedal", StartPedal(hopOnLength / hopOnTimeDivisor));
}

engine::Sequence AnimationController::StartPedal(float time) {
    co_await engine::Seconds(hopOnPedalAt * time);
    float pedalLength = 0.0f;
    if (animation)
        if (engine::AnimationState* stroke = animation->CrossFadeQueued("pedal", pedalFade, engine::QueueMode::PlayNow)) {
            stroke->speed = firstPedalSpeed;
            pedalLength = stroke->length();
        }
    StartSequence("SetNotPedalling", SetNotPedalling(pedalLength / firstPedalSpeed));
}

engine::Sequence AnimationController::SetNotPedalling(float time) {
    co_await engine::Seconds(pedalDoneAt * time);
    if (bikeState_) {
        bikeState_->hasPedalled = true;
        bikeState_->isPedalling = false;
    }
}

void AnimationController::Pedal() {
    // A stroke under way is not cut short, and calls during the hop-on are ignored too, because it
    // raises the same flag.
    if (!bikeState_ || bikeState_->isPedalling) return;
    bikeState_->isPedalling = true;
    float pedalLength = 0.0f;
    if (animation)
        if (engine::AnimationState* stroke = animation->CrossFadeQueued("pedal", pedalFade, engine::QueueMode::PlayNow)) {
            stroke->speed = pedalSpeed;
            pedalLength = stroke->length();
        }
    // A clip of 1.3 seconds lasts 1 second at this speed, and SetNotPedalling lowers the flag
    // after 0.9 of that, so the next stroke can fade in over the end of this one.
    StartSequence("SetNotPedalling", SetNotPedalling(pedalLength / pedalSpeed));
}

void AnimationController::PlayRandomIdleTrick() {
    _IdleTrickPlaying = true;
    float length = 0.0f;
    if (animation)
        if (engine::AnimationState* barspin = animation->State("Idle_Barspin")) {
            barspin->speed = barspinSpeed;
            animation->Blend("Idle_Barspin", barspinWeight, barspinFade);
            length = barspin->length();
        }
    // Started even with a length of 0, so that the flag is lowered again when the clip is missing.
    StartSequence("SetIsDoingRandomIdleTrick", SetIsDoingRandomIdleTrick(length / barspinSpeed));
}

engine::Sequence AnimationController::SetIsDoingRandomIdleTrick(float time) {
    co_await engine::Seconds(barspinDoneAt * time);
    _IdleTrickPlaying = false;
}

// --- Restart ---

void AnimationController::RideRestarted() {
    SetEnabled(true);
    Reset();
}

void AnimationController::RideCrashed() { SetEnabled(false); }

void AnimationController::RideStarted() {
    // The idle clip starts over: the pose it leaves before the first physics step (from which
    // the ragdoll's joints are made) must not depend on how long the rider waited.
    StartIdle();
}

void AnimationController::Reset() {
    hasSkidded = false;
    feebleRotationActive = false;
    smithRotationActive = false;
    spinHeadRot = 0.0f;
    flipHeadRot = 0.0f;
    wheelRot = 0.0f;
    wheelRotSpeed = 0.0f;
    bikeRotationVector = glm::vec3(0.0f);
    // Also ends a grind yaw that would go on turning the bike, and a pending SetNotPedalling that
    // would mark the new run as pedalled. StartIdle has to follow, as it lowers the isPedalling
    // flag that a stopped stroke leaves raised.
    StopAllSequences();
    // The bar-spin's own timer has just been stopped: left set, the flag would hold the next
    // run back for good.
    _IdleTrickPlaying = false;
    StartIdle();
}

}  // namespace dirtline
