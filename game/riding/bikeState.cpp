/*
 * Turns ray casts and the riding body's motion into the flags that tell what the bike is doing.
 * Update first settles the wheel contacts, then pegs and velocity, and from those derives manuals,
 * flips, grinds and take-off, so the order of its calls matters. States that need time to be
 * recognised go through named timers: a "started" flag goes up when the countdown begins and the
 * public flag when it ends, so whoever stops a timer early must also put its flags right. A crash
 * freezes the measuring until ResetState clears hasCrashed.
 */
#include "game/riding/bikeState.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/progression/GameManager.h"
#include "game/progression/challengeController.h"
#include "game/riding/RidingLayers.h"
#include "game/riding/TrickLog.h"
#include "game/savedata/GameData.h"

namespace dirtline {

namespace {

// The sum of three layer bits, 262144 + 8192 + 512; the 512 is the same bit the peg rays use
// alone, so a grind surface answers both kinds of ray.
constexpr int wheelRayLayers = 270848;  // grind surfaces, ground and manual pads
constexpr int pegRayLayers = 512;       // grind surfaces only
constexpr float rayPlaneZ = -0.5f;      // the depth the wheel rays are cast at
constexpr float canTrickDelay = 0.02f;
constexpr float manualStartDelay = 0.5f;
constexpr float padManualStartDelay = 0.15f;
constexpr float manualHopAllowance = 0.4f;
constexpr float grindEndDelay = 0.25f;
constexpr float detectionWindow = 0.2f;
constexpr float takeOffTime = 0.3f;
constexpr float oppoSpinOffDelay = 0.2f;

// A missing object is logged but not fatal: the null is returned, and the code that uses these
// pointers tests them first.
engine::GameObject* FindNamed(const engine::Component& c, const char* name) {
    engine::GameObject* o = engine::GameObject::Find(name);
    if (!o) c.LogError(std::string("the scene has no object named \"") + name + "\"");
    return o;
}

bool Ray(const glm::vec3& origin, const glm::vec3& dir, float length, int mask, engine::RaycastHit& hit) {
    return engine::Physics::Raycast(origin, dir, hit, length, mask);
}

// -1 is no layer index, so a hit without a collider matches none of the riding layers in the
// comparisons.
int HitLayer(const engine::RaycastHit& hit) {
    return hit.collider ? hit.collider->gameObject().layer : -1;
}

}  // namespace

bikeState::bikeState() { Answers("PlayerCrashed", &bikeState::PlayerCrashed); }

void bikeState::Start() {
    // Either source is enough: the unlock held by the game manager, or a saved value of exactly 1.
    // The saved value can switch advanced grinds on but not off.
    advancedGrindsEnabled = GameManager::Instance && GameManager::Instance->advancedGrindsUnlocked;
    if (GameData::Main().GetInt("advancedGrindsEnabled", 0) == 1) advancedGrindsEnabled = true;
    // Looked up without FindNamed, so a scene without the shadow logs no error; EnableShadow and
    // DisableShadow then do nothing.
    shadowController = engine::GameObject::Find("Blob Shadow Projector (Rider)");
    frontWheel = FindNamed(*this, "bike_mdl:frontTire");
    backWheel = FindNamed(*this, "bike_mdl:RearTire");
    frontPeg = FindNamed(*this, "front_peg");
    backPeg = FindNamed(*this, "back_peg");
    rider = FindNamed(*this, "HipControl");
    rider_rotation = FindNamed(*this, "riderAndBike");
    startPosition = transform().position();
    if (rider) startRiderPosition = rider->transform().position();
    body_ = GetComponent<engine::Rigidbody>();
    trickController_ = GetComponent<TrickLog>();
    SetupLayermask();
}

void bikeState::SetupLayermask() { layermask = wheelRayLayers; }

void bikeState::Update() {
    // The flags keep the values PlayerCrashed left them with until ResetState. Without this the
    // rays would go on changing them while the bike tumbles.
    if (hasCrashed) return;
    SetAirBools();
    SetCanTrick();
    SetPegBools();
    SetGoingUpBool();
    SetSpeed();
    // Must come before SetVelocity, which overwrites the value copied here; the other way round
    // both fields would hold the same velocity.
    SetVelocityLastFrame();
    SetVelocity();
    SetManualBools();
    FlipLogger();
    if (advancedGrindsEnabled) {
        // Both run before SetGrindBools because they raise _bwColliderActive and
        // _fwColliderActive, which hold back the peg grinds while a smith or feeble may still be
        // found.
        SmithControl();
        FeebleControl();
    }
    SetGrindBools();
    TakeOffAndLandingUpdate();
    if (isSpinning) SetYRotation();
}

// --- Wheel contacts ---

void bikeState::SetWheelAirBool(engine::GameObject* tyre, bool front, bool& inAir, bool& overGrind, bool& onPad) {
    if (!tyre) return;
    // The rays go down, diagonally outwards and sideways, outwards being R for the front wheel and
    // -R for the back one. Landing and leaving have different rules: a grounded wheel is held down
    // by a hit on any layer of the mask, grind surfaces included, while a wheel in the air lands
    // only on ground or a manual pad.
    const glm::vec3 U = transform().up();
    const glm::vec3 R = transform().right();
    const glm::vec3 p = tyre->transform().position();
    const glm::vec3 origin(p.x, p.y, rayPlaneZ);
    const glm::vec3 side = front ? R : -R;
    const glm::vec3 contact[3] = {-U, side - U, side};
    engine::RaycastHit hit;
    if (!inAir) {
        // A wheel stays down while any of its rays finds ground: the first that does settles it.
        bool any = false;
        for (const glm::vec3& d : contact)
            if (Ray(origin, d, 0.5f, layermask, hit)) {
                any = true;
                break;
            }
        if (!any) {
            inAir = true;
            overGrind = false;
            onPad = false;
        } else if (onPad) {
            // The pad re-check casts the back wheel's directions for both wheels.
            const glm::vec3 recheck[3] = {-U, -R - U, -R};
            // A ray that misses leaves onPad as it is; only a hit on some other layer clears it.
            for (const glm::vec3& d : recheck)
                if (Ray(origin, d, 0.5f, layermask, hit) && HitLayer(hit) != ridingLayers::ManualPad) onPad = false;
        }
        // A wheel that has just left the ground is not tested for landing until the next call.
        return;
    }
    for (const glm::vec3& d : contact) {
        if (!Ray(origin, d, 0.5f, layermask, hit)) continue;
        const int layer = HitLayer(hit);
        if (layer == ridingLayers::ManualPad || layer == ridingLayers::Ground) inAir = false;
        else if (layer == ridingLayers::Grind) overGrind = true;
        onPad = layer == ridingLayers::ManualPad;
    }
    // The mark is dropped once rays from half a unit higher find nothing. With the bike upright,
    // the 1.0 downward ray from 0.5 above the wheel ends 0.5 below it, as deep as the contact ray,
    // but it also finds a surface that lies above the wheel's centre.
    if (overGrind) {
        const glm::vec3 high(p.x, p.y + 0.5f, rayPlaneZ);
        const float lengths[3] = {1.0f, 1.0f, front ? 0.5f : 1.0f};
        bool any = false;
        for (int i = 0; i < 3 && !any; ++i) any = Ray(high, contact[i], lengths[i], layermask, hit);
        if (!any) overGrind = false;
    }
}

void bikeState::SetAirBools() {
    SetWheelAirBool(backWheel, false, bwInAir, _bwOverGrind, backOnPad);
    SetWheelAirBool(frontWheel, true, fwInAir, _fwOverGrind, frontOnPad);
    if (backOnPad || frontOnPad) {
        isOnManualPad = true;
        if (backOnPad && frontOnPad) bothWheelsTouchedOnManualPad = true;
    } else {
        isOnManualPad = false;
    }
    // Cleared only when both wheels are up, so lifting one wheel off the pad still counts as
    // having had both on it, and the longer manual delay applies.
    if (fwInAir && bwInAir) bothWheelsTouchedOnManualPad = false;
}

void bikeState::SetCanTrick() {
    // The wheel flags are from this frame but the peg flags from the last one, since SetPegBools
    // runs later in Update. The two tests below keep a running countdown from being started again.
    if (FullyAirborne()) {
        if (!canTrickTimerStarted && !canTrick) StartSequence("CanTrickTrigger", CanTrickTrigger(canTrickDelay));
    } else {
        canTrick = false;
    }
}

void bikeState::SetPegBools() {
    // Contact is harder to gain than to lose, which stops a peg flickering at the edge of reach.
    // With the surface 0.25 below the ray's origin, a peg in the air stays in the air (0.2 is too
    // short), while a peg already grinding stays on (0.3 reaches it).
    const glm::vec3 U = transform().up();
    const glm::vec3 R = transform().right();
    engine::RaycastHit hit;
    auto peg = [&](engine::GameObject* o, bool& inAir, const glm::vec3& diagonal) {
        if (!o) return;
        const glm::vec3 p = o->transform().position();
        const glm::vec3 origin(p.x, p.y, p.z + 0.25f);
        if (inAir) {
            if (Ray(origin, -U, 0.2f, pegRayLayers, hit)) inAir = false;
        } else {
            // Off the surface once neither the straight nor the diagonal ray finds it.
            if (!Ray(origin, -U, 0.3f, pegRayLayers, hit) && !Ray(origin, diagonal, 0.3f, pegRayLayers, hit))
                inAir = true;
        }
    };
    peg(backPeg, bpInAir, -R - U);
    // The diagonal leans outwards, forwards along R here and backwards for the back peg, so a peg
    // is still held when the surface lies only beyond it.
    peg(frontPeg, fpInAir, R - U);
}

void bikeState::SetGoingUpBool() {
    if (!body_) return;
    // A vertical speed of exactly zero changes nothing, so the last known direction stands.
    if (body_->velocity.y > 0.0f) isGoingUp = true;
    else if (body_->velocity.y < 0.0f) isGoingUp = false;
}

void bikeState::SetSpeed() {
    if (body_) speed = glm::length(body_->velocity);
}

void bikeState::SetVelocityLastFrame() { velocityLastFrame = velocity; }

void bikeState::SetVelocity() {
    if (body_) velocity = body_->velocity;
}

// --- Manuals ---

void bikeState::SetManualBools() {
    // A bike that comes down on a pad with one wheel has its manual recognised after 0.15 s. Once
    // both wheels have touched the pad, or off the pads, it takes 0.5 s.
    float d = manualStartDelay;
    if (isOnManualPad && !bothWheelsTouchedOnManualPad) d = padManualStartDelay;
    const bool manualAttitude = !bwInAir && fwInAir;
    const bool noseAttitude = !fwInAir && bwInAir;
    const bool bothDown = !fwInAir && !bwInAir;
    const bool anyStarted = _manualStarted || _noseManualStarted;
    if (manualAttitude) {
        if (manualPaused) {
            // The wheel came back within the hop allowance, so the manual goes on. The stopped
            // timer no longer reaches ResetManual, which is why manualPaused has to be cleared
            // here.
            StopSequence("StopManuals");
            manualPaused = false;
        } else if (!_manualStarted && isActive) {
            StartSequence("ManualTrigger", ManualTrigger(d));
        }
    } else if (noseAttitude) {
        if (manualPaused) {
            StopSequence("StopManuals");
            manualPaused = false;
        } else if (!_noseManualStarted && isActive) {
            StartSequence("NoseManualTrigger", NoseManualTrigger(d));
        }
    } else if (bothDown) {
        if (anyStarted && !manualPaused) StartSequence("StopManuals", StopManuals(0.0f));
    } else {
        // Both wheels are up. A manual still counting down is dropped without allowance, while a
        // recognised one is paused and survives if the right wheel touches down again within 0.4
        // s.
        if (!isManualling && !isNoseManualling && (_manualStarted || _noseManualStarted))
            StartSequence("StopManuals", StopManuals(0.0f));
        else if ((isManualling || isNoseManualling) && !manualPaused)
            StartSequence("StopManuals", StopManuals(manualHopAllowance));
    }
    // Ends the old manual in this same frame. When a manual tips over into a nose manual, the nose
    // countdown started above is stopped along with it, and the next Update starts it afresh
    // because both started flags are then down.
    if ((manualAttitude && _noseManualStarted) || (noseAttitude && _manualStarted) ||
        (bothDown && (_manualStarted || _noseManualStarted)))
        ResetManual();
}

void bikeState::ResetManual() {
    StopSequence("ManualTrigger");
    StopSequence("NoseManualTrigger");
    // Scoring has to come before the flags are cleared. Only a recognised manual scores, and a
    // second call finds the flags down and scores nothing, which matters because SetManualBools
    // and the StopManuals timer can both end the same one.
    if (isManualling || isNoseManualling) ScoreManualWithTricks();
    manualPaused = false;
    isManualling = false;
    isNoseManualling = false;
    _manualStarted = false;
    _noseManualStarted = false;
}

// --- Flips ---

void bikeState::FlipLogger() {
    // A flip is logged on reaching the upside-down range, not on landing, and the sign of the spin
    // picks its kind. A backflip from 0 is logged just past 140 degrees and cannot be logged again
    // until the angle has passed 300; a frontflip runs downwards, is logged just under 220 and is
    // released below 60.
    const float z = transform().eulerAngles().z;
    const float w = body_ ? body_->angularVelocity.z : 0.0f;
    const bool upsideDown = z > 140.0f && z < 220.0f;
    if (!backflipStarted && !frontflipStarted && upsideDown && w > 0.0f) {
        backflipStarted = true;
        ++backflipsLogged;
        LogBackflipToTricks();
    } else if (!backflipStarted && !frontflipStarted && upsideDown && w < 0.0f) {
        frontflipStarted = true;
        ++frontflipsLogged;
        LogFrontflipToTricks();
    }
    if (backflipStarted && z > 300.0f && !hasCrashed) backflipStarted = false;
    if (frontflipStarted && z < 60.0f && !hasCrashed) frontflipStarted = false;
}

// --- Advanced grinds ---

void bikeState::SmithControl() {
    // A smith is the front peg on the surface with the back wheel coming over it. The peg's
    // contact opens a 0.2 s window in which the back detection layer may collide with grind
    // surfaces; if _bwOverGrind goes up in that time, the grind is a smith.
    if (!_bwOverGrind && smithDetectionComplete && grindsNeedReset) ResetAdvancedGrinds();
    if (!fpInAir && !_bwOverGrind && !smithTimerStarted && !feebleTimerStarted && !smithDetectionComplete) {
        _bwColliderActive = true;
        engine::Physics::IgnoreLayerCollision(ridingLayers::Grind, ridingLayers::BackGrindDetection, false);
        smithDetectionComplete = true;
        smithTimerStarted = true;
        StartSequence("SmithTimer", SmithTimer());
    }
    if (_bwOverGrind && smithTimerStarted) {
        grindsNeedReset = true;
        isSmithing = true;
        // Stopping the timer leaves the collision and _bwColliderActive switched on for as long as
        // the smith lasts; ResetAdvancedGrinds switches them off.
        StopSequence("SmithTimer");
        smithTimerStarted = false;
    }
}

void bikeState::FeebleControl() {
    // Stricter than the smith's reset: both pegs and both wheels must have left the surface.
    if (fpInAir && bpInAir && !_fwOverGrind && !_bwOverGrind && feebleDetectionComplete && grindsNeedReset)
        ResetAdvancedGrinds();
    // The mirror of the smith, with the back peg and the front wheel. The two windows exclude each
    // other, and SmithControl runs first, so when both pegs touch in one frame the smith window
    // opens and the feeble has to wait for it to close.
    if (!bpInAir && !_fwOverGrind && !feebleTimerStarted && !smithTimerStarted && !feebleDetectionComplete) {
        _fwColliderActive = true;
        engine::Physics::IgnoreLayerCollision(ridingLayers::Grind, ridingLayers::FrontGrindDetection, false);
        feebleDetectionComplete = true;
        feebleTimerStarted = true;
        StartSequence("FeebleTimer", FeebleTimer());
    }
    if (_fwOverGrind && feebleTimerStarted) {
        grindsNeedReset = true;
        isFeebling = true;
        StopSequence("FeebleTimer");
        feebleTimerStarted = false;
    }
}

void bikeState::ResetAdvancedGrinds() {
    // Both grinds end together: a feeble that turned into a smith (or the reverse) has set both
    // flags, and clearing only one would leave the other on for the rest of the run.
    isFeebling = false;
    isSmithing = false;
    // Passing true makes the layers ignore each other again, which is their state outside a
    // detection window or an advanced grind.
    engine::Physics::IgnoreLayerCollision(ridingLayers::Grind, ridingLayers::BackGrindDetection, true);
    engine::Physics::IgnoreLayerCollision(ridingLayers::Grind, ridingLayers::FrontGrindDetection, true);
    _fwColliderActive = false;
    _bwColliderActive = false;
    StopSequence("SmithTimer");
    StopSequence("FeebleTimer");
    grindsNeedReset = false;
    smithTimerStarted = false;
    feebleTimerStarted = false;
    smithDetectionComplete = false;
    feebleDetectionComplete = false;
}

// --- Peg grinds ---

void bikeState::SetGrindBools() {
    // Both pegs off does not end a grind at once: it is paused for 0.25 s, and a peg that touches
    // again in that time cancels the reset below. _grindResetStarted keeps the countdown from
    // restarting on each frame.
    if (fpInAir && bpInAir) {
        if (!_grindResetStarted && (_peggerStarted || _icepickStarted || _nosepickStarted)) {
            grindingPaused = true;
            _grindResetStarted = true;
            StartSequence("ResetGrindBoolsWithDelay", ResetGrindBoolsWithDelay(grindEndDelay));
        }
    } else if (_grindResetStarted) {
        StopSequence("ResetGrindBoolsWithDelay");
        grindingPaused = false;
        _grindResetStarted = false;
    }

    auto startPegger = [&](float t) {
        StartSequence("PeggerTrigger", PeggerTrigger(t));
        StopSequence("IcepickTrigger");
        StopSequence("NosepickTrigger");
        isIcepicking = isNosepicking = false;
        _icepickStarted = _nosepickStarted = false;
    };
    // Both pegs landing together are recognised almost at once, after 1/30 s. If a single-peg
    // grind is already recognised or a detection window is open, this is passed over and the 0.3 s
    // start further down applies, so a brief touch of the second peg does not switch the grind as
    // quickly.
    if (!_fwColliderActive && !_bwColliderActive && !fpInAir && !bpInAir && !_peggerStarted && !isIcepicking &&
        !isNosepicking) {
        startPegger(1.0f / 30.0f);
        return;
    }
    if (fpInAir) {
        // With both pegs up there is nothing to start, and the flags stay as they are for the
        // pause above.
        if (_fwColliderActive || bpInAir) return;
        if (_icepickStarted) return;
        // Back peg alone. Coming from another peg grind takes 0.45 s instead of 0.2 s, which gives
        // the front peg more time to settle back.
        StartSequence("IcepickTrigger", IcepickTrigger((_peggerStarted || _nosepickStarted) ? 0.45f : 0.2f));
        StopSequence("NosepickTrigger");
        StopSequence("PeggerTrigger");
        isNosepicking = isPegging = false;
        _nosepickStarted = _peggerStarted = false;
        return;
    }
    if (!bpInAir && !_peggerStarted) {
        startPegger(0.3f);
        return;
    }
    // Front peg alone from here on. An open smith window holds the nosepick back, so with advanced
    // grinds on a fresh touch takes about 0.4 s: 0.2 s for the window to run out and 0.2 s for the
    // trigger.
    if (_bwColliderActive || !bpInAir) return;
    if (_nosepickStarted) return;
    StartSequence("NosepickTrigger", NosepickTrigger((_peggerStarted || _icepickStarted) ? 0.3f : 0.2f));
    StopSequence("IcepickTrigger");
    StopSequence("PeggerTrigger");
    isIcepicking = false;
    _icepickStarted = false;
    _peggerStarted = false;
    isPegging = false;
}

void bikeState::ResetGrindBools() {
    grindingPaused = isIcepicking = isNosepicking = isPegging = false;
    _icepickStarted = _nosepickStarted = _peggerStarted = _grindResetStarted = false;
    // Clearing the flags is not enough: a trigger still counting would raise its grind flag after
    // the reset.
    StopSequence("PeggerTrigger");
    StopSequence("NosepickTrigger");
    StopSequence("IcepickTrigger");
}

// --- Take-off and landing ---

void bikeState::TakeOffAndLandingUpdate() {
    const bool airborne = FullyAirborne();
    // Being airborne counts as a take-off after 0.3 s, and the landing branch needs that flag, so
    // it runs once for each take-off.
    if (airborne && !_hasTakenOff && !takeOffLandingTimerActive) {
        StartSequence("TakeOffLandingTimer", TakeOffLandingTimer());
    } else if (!airborne && _hasTakenOff) {
        _hasTakenOff = false;
        if (hasSpun) {
            // After a landing that followed a spin, oppoSpinEnabled is held for another 0.2 s.
            StartSequence("DisableOppoSpinWithDelay", DisableOppoSpinWithDelay());
            hasSpun = false;
        }
    }
}

void bikeState::SetYRotation() {
    if (rider_rotation) yRotation = rider_rotation->transform().localEulerAngles().y;
}

// --- Crash and reset ---

bool bikeState::LevelResultsFinal() const {
    // Crossing the finish is not enough by itself: until the challenges are marked completed, or
    // when there is no challenge controller on this object, a crash still counts.
    if (!hasFinishedLevel) return false;
    const auto* challenges = GetComponent<challengeController>();
    return challenges && challenges->levelCompleted;
}

void bikeState::PlayerCrashed() {
    // A knock after the counted finish is no crash.
    if (LevelResultsFinal()) return;
    // Stops the measuring in Update, but not the named timers, so those have to be stopped one by
    // one below.
    hasCrashed = true;
    EnableShadow();
    spinSpeed = 0.0f;
    // A crashed rider does nothing more: no manual or grind that was about to be recognised is,
    // and none under way goes on.
    for (const char* timer : {"ManualTrigger", "NoseManualTrigger", "StopManuals", "PeggerTrigger", "IcepickTrigger",
                              "NosepickTrigger", "ResetGrindBoolsWithDelay", "CanTrickTrigger"})
        StopSequence(timer);
    // Cleared directly rather than through ResetManual, which would score the manual the rider
    // crashed out of.
    isManualling = isNoseManualling = manualPaused = _manualStarted = _noseManualStarted = false;
    isPegging = isIcepicking = isNosepicking = grindingPaused = false;
    _peggerStarted = _icepickStarted = _nosepickStarted = _grindResetStarted = false;
    canTrick = canTrickTimerStarted = false;
}

void bikeState::ResetState() {
    hasFinishedLevel = hasBoosted = hasPedalled = isActive = isPumping = isTricking = isPedalling = false;
    isIcepicking = isNosepicking = isPegging = grindingPaused = hasCrashed = hasBailed = isRagdoll = false;
    _icepickStarted = _nosepickStarted = _peggerStarted = _grindResetStarted = false;
    // The wheels restart as down and the pegs, further below, as off the surface, matching the
    // values the fields are declared with. isOnManualPad is not listed because SetAirBools works
    // it out afresh from the two pad flags.
    isGoingUp = fwInAir = bwInAir = isFeebling = isSmithing = false;
    _manualStarted = _noseManualStarted = manualPaused = isManualling = isNoseManualling = false;
    frontOnPad = backOnPad = bothWheelsTouchedOnManualPad = false;
    canTrick = canTrickTimerStarted = hasSpun = oppoSpinEnabled = isSpinning = shouldCrashSpin = false;
    takeOffLandingTimerActive = _hasTakenOff = backflipStarted = frontflipStarted = false;

    _fwOverGrind = _bwOverGrind = _fwColliderActive = _bwColliderActive = false;
    grindsNeedReset = smithTimerStarted = feebleTimerStarted = false;
    smithDetectionComplete = feebleDetectionComplete = false;
    // The collision setting lives in the physics engine, not in this component, so clearing the
    // flags would not undo a window left open when the run ended.
    engine::Physics::IgnoreLayerCollision(ridingLayers::Grind, ridingLayers::BackGrindDetection, true);
    engine::Physics::IgnoreLayerCollision(ridingLayers::Grind, ridingLayers::FrontGrindDetection, true);
    StopSequence("FeebleTimer");
    StopSequence("SmithTimer");

    fpInAir = bpInAir = true;
    spinSpeed = 0.0f;
    StopSequence("PeggerTrigger");
    StopSequence("NosepickTrigger");
    StopSequence("IcepickTrigger");
    StopSequence("CanTrickTrigger");
    StopSequence("ManualTrigger");
    StopSequence("NoseManualTrigger");
    DisableShadow();
}

// --- Named timers ---

engine::Sequence bikeState::CanTrickTrigger(float t) {
    // Raised before the wait so that SetCanTrick sees a countdown under way.
    canTrickTimerStarted = true;
    co_await engine::Seconds(t);
    canTrick = true;
    canTrickTimerStarted = false;
}

engine::Sequence bikeState::ManualTrigger(float t) {
    // Stays up after the manual is recognised, until ResetManual; SetManualBools needs it to tell
    // a manual in progress from a new one.
    _manualStarted = true;
    co_await engine::Seconds(t);
    isManualling = true;
}

engine::Sequence bikeState::NoseManualTrigger(float t) {
    _noseManualStarted = true;
    co_await engine::Seconds(t);
    isNoseManualling = true;
}

engine::Sequence bikeState::StopManuals(float t) {
    // Marks the wait as a pause, so SetManualBools can cancel it or leave it running instead of
    // starting it again.
    manualPaused = true;
    co_await engine::Seconds(t);
    ResetManual();
}

engine::Sequence bikeState::IcepickTrigger(float t) {
    _icepickStarted = true;
    co_await engine::Seconds(t);
    isIcepicking = true;
}

engine::Sequence bikeState::NosepickTrigger(float t) {
    _nosepickStarted = true;
    co_await engine::Seconds(t);
    isNosepicking = true;
}

engine::Sequence bikeState::PeggerTrigger(float t) {
    _peggerStarted = true;
    co_await engine::Seconds(t);
    isPegging = true;
}

engine::Sequence bikeState::ResetGrindBoolsWithDelay(float t) {
    co_await engine::Seconds(t);
    ResetGrindBools();
}

engine::Sequence bikeState::FeebleTimer() {
    co_await engine::Seconds(detectionWindow);
    // Reached only when no feeble was found, since FeebleControl stops this timer on success.
    // feebleDetectionComplete stays set, so the same contact does not open the window again.
    _fwColliderActive = false;
    engine::Physics::IgnoreLayerCollision(ridingLayers::Grind, ridingLayers::FrontGrindDetection, true);
    feebleTimerStarted = false;
}

engine::Sequence bikeState::SmithTimer() {
    co_await engine::Seconds(detectionWindow);
    _bwColliderActive = false;
    engine::Physics::IgnoreLayerCollision(ridingLayers::Grind, ridingLayers::BackGrindDetection, true);
    smithTimerStarted = false;
}

engine::Sequence bikeState::TakeOffLandingTimer() {
    takeOffLandingTimerActive = true;
    co_await engine::Seconds(takeOffTime);
    takeOffLandingTimerActive = false;
    _hasTakenOff = true;
}

engine::Sequence bikeState::DisableOppoSpinWithDelay() {
    co_await engine::Seconds(oppoSpinOffDelay);
    oppoSpinEnabled = false;
}

// --- Connections to other components ---

void bikeState::LogBackflipToTricks() {
    if (trickController_) trickController_->LogBackflip();
}
void bikeState::LogFrontflipToTricks() {
    if (trickController_) trickController_->LogFrontflip();
}
void bikeState::ScoreManualWithTricks() {
    if (trickController_) trickController_->ScoreManual();
}
// The blob shadow under the thrown rider: on at a crash, off again at the restart.
void bikeState::EnableShadow() {
    if (shadowController) shadowController->SendMessage("Enable", engine::SendMessageOptions::DontRequireReceiver);
}
void bikeState::DisableShadow() {
    if (shadowController) shadowController->SendMessage("Disable", engine::SendMessageOptions::DontRequireReceiver);
}

}  // namespace dirtline
