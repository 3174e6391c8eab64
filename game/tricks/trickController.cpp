/*
 * Each frame Update reads the stick, keys and bike flags, then runs air tricks, spins, manuals and
 * grinds in that order, while FixedUpdate turns finished spin turns into score. The parts meet in
 * two shared places: isTricking on the bike state, which ends manuals and grinds, and the score
 * controller's single held value, which must be closed before another trick takes it over. An air
 * trick runs as start, middle and end clips, and timed sequences lower the in-progress flags that
 * let the next clip begin. Start must have run first, because it finds the components and fills
 * the trick slots.
 */
#include "game/tricks/trickController.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/input/Input.h"
#include "game/controls/inputManager.h"
#include "game/riding/RideEvents.h"
#include "game/riding/bikeState.h"
#include "game/savedata/GameData.h"
#include "game/trick-catalogue/TrickCatalogue.h"
#include "game/tricks/ScoreController.h"

namespace dirtline {

namespace {

constexpr float framesPerSecondOfTuning = 70.0f;  // the frame factor f is 1 at 70 frames a second
constexpr float spinAxisX = -0.09f, spinAxisY = 0.7f, spinAxisZ = 0.13f;
constexpr float spinStartBoost = 210.0f;
// At the starting boost of 210 and f = 1 this gives 210 / 78, about 2.7 degrees a frame; at 700 it
// gives about 9.
constexpr float spinDivisor = 78.0f;       // degrees per frame factor are spinSpeed / 78
constexpr float pumpSpinBoost = 4.0f;      // per frame while pump is held during a spin
constexpr float heldStartFade = 0.1f;      // cross-fade into a start clip or a held trick's end
constexpr float loopFade = 0.00001f;       // cut into a middle clip or a loopable trick's end
// Each wait ends a little before its clip does, so the next clip can take over while the old one
// is still moving. A middle clip lasting 1 s frees the trick after 0.97 s.
constexpr float firstHalfShare = 0.99f, beginningLoopShare = 0.97f, middleLoopShare = 0.97f, notTrickingShare = 0.95f;

const Trick& Slot(int id) { return *TrickCatalogue::Find(id); }

bool Between(float v, float lo, float hi) { return v > lo && v < hi; }

}  // namespace

trickController::trickController() : currentTrick(TrickCatalogue::Empty()), nextTrick(TrickCatalogue::Empty()) {
    Answers(RideEvents::restarted, &trickController::RideRestarted);
    Answers(RideEvents::crashed, &trickController::RideCrashed);
}

void trickController::RideRestarted() {
    SetEnabled(true);
    Reset();
}

void trickController::RideCrashed() { SetEnabled(false); }

// --- The catalogue and the stick ---

void trickController::SetupTricks() {
    // The order is the catalogue's id order: threesixty is id 1, barspin 24, bikeflip 39. The
    // assert below catches a wrong count but not two swapped entries, which would score one trick
    // as another.
    Trick* slots[] = {&threesixty,    &backflip,       &frontflip,      &icepick,        &toothpick,
                      &pegger,        &feeble,         &smith,          &manual,         &nosemanual,
                      &turndown,      &motowhip,       &onefootcan,     &nofootcan,      &table,
                      &onehandtable,  &nothing,        &supermanseat,   &toboggan,       &cliffhanger,
                      &oldschool,     &suicide,        &xup,            &barspin,        &doublebarspin,
                      &triplebarspin, &quadbarspin,    &insanebarspin,  &tailwhip,       &doubletailwhip,
                      &tripletailwhip, &quadtailwhip,  &insanetailwhip, &decade,         &doubledecade,
                      &tripledecade,  &quaddecade,     &insanedecade,   &bikeflip,       &doublebikeflip,
                      &triplebikeflip, &quadbikeflip,  &insanebikeflip};
    static_assert(sizeof(slots) / sizeof(slots[0]) == TrickCatalogue::lastId);
    for (int id = TrickCatalogue::firstId; id <= TrickCatalogue::lastId; ++id) *slots[id - 1] = Slot(id);
}

// The angle is in degrees from -180 to 180, with 0 to the right and 90 up, cut into eight sectors
// of 45. The two borders without a trick are 22.5 and -112.5; there the caller keeps its earlier
// selection. An angle of 70 gives id 15, or 16 with the modifier.
const Trick* trickController::TrickForStick(float a, bool modifier) {
    auto pick = [modifier](int plain, int modified) { return &Slot(modifier ? modified : plain); };
    if (a > 22.5f && a < 67.5f) return pick(21, 22);            // up-right: Old School, Suicide
    if (a >= 67.5f && a < 112.5f) return pick(15, 16);          // up: Table, One hand table
    if (a >= 112.5f && a < 157.5f) return pick(18, 20);         // up-left: Superman, Cliffhanger
    if (a >= -157.5f && a < -112.5f) return pick(19, 23);       // down-left: Toboggan, X-up
    if (a > -112.5f && a <= -67.5f) return pick(11, 12);        // down: Turndown, Kickout
    if (a > -67.5f && a <= -22.5f) return pick(13, 14);         // down-right: Can-can, No foot can-can
    if (a >= 157.5f || a < -157.5f) return pick(24, 39);        // left: Barspin, Bikeflip
    if (a >= -22.5f && a < 22.5f) return pick(29, 34);          // right: Tailwhip, Decade
    return nullptr;
}

// Relies on each family's base id being followed directly by its four repeats. For a barspin, 3
// loops give 24 + 3 - 1 = 26, the triple, and 7 loops are capped at 5 and give 28, the insane
// form.
const Trick& trickController::GetLoopedTrick(const Trick& base, int loops) {
    const bool family = base.id == 24 || base.id == 29 || base.id == 34 || base.id == 39;
    if (!family || loops < 2) return TrickCatalogue::Empty();
    return Slot(base.id + std::min(loops, 5) - 1);
}

// --- Start-up and reset ---

void trickController::Start() {
    bike = engine::GameObject::Find("riderAndBike");
    animation = bike ? bike->GetComponent<engine::Animation>() : nullptr;
    bikeState_ = GetComponent<dirtline::bikeState>();
    inputManager_ = GetComponent<dirtline::inputManager>();
    scoreController_ = GetComponent<ScoreController>();
    LevelGO = engine::GameObject::Find("Level");
    const std::string& scene = runtime().activeSceneName();
    if (scene == "tutorial_1" || scene == "tutorial_2" || scene == "tutorial_3" || scene == "tutorial_4")
        manualsEnabled = false;  // the first four tutorials teach other things
    // The spin, flip, manual and grind code passes these slots to the score controller, so they
    // have to be filled before the first frame's work.
    SetupTricks();
    glitchModeEnabled = GameData::Main().GetInt("glitchModeEnabled", 0) == 1;
}

void trickController::Reset() {
    spinLogged = spunOver90 = trickLoopInProgress = normAnimInProgress = false;
    manualStarted = peggerStarted = icepickStarted = nosepickStarted = feebleStarted = smithStarted = false;
    rotateJustBeenTapped = crashLogged = false;
    joystickHasBeenZero = true;
    numTrickLoops = 1;
}

// --- Calls from the bike state ---

void trickController::LogBackflip() {
    if (scoreController_) scoreController_->logFlip(backflip);
    ReportTrick(backflip.id);
}

void trickController::LogFrontflip() {
    if (scoreController_) scoreController_->logFlip(frontflip);
}

// Leaves manualStarted set. ManualControl clears it once the bike's manual flags have dropped, and
// by then EndStartedManual does not close the value a second time.
void trickController::ScoreManual() {
    // Only a manual that was reported holds the value; otherwise (manuals off in this scene, or
    // ended before it was reported) the held value belongs to something else.
    if (manualStarted) CloseHeldValue();
}

void trickController::CloseHeldValue() {
    if (scoreController_) scoreController_->CloseHeldValue();
}

// Does nothing unless a tutorial has switched reporting on and the scene has a "Level" object.
void trickController::ReportTrick(int id) {
    if (shouldReportTricksForTutorials && LevelGO)
        LevelGO->SendMessage("ReportTrick", id, engine::SendMessageOptions::DontRequireReceiver);
}

// --- Every frame ---

void trickController::Update() {
    if (!bikeState_ || !inputManager_) return;
    const bool crashed = bikeState_->hasCrashed;
    // Air tricks go first so that a trick started in this frame has already set isTricking when
    // the manual and grind checks run.
    if (bikeState_->canTrick && !crashed && !bikeState_->hasFinishedLevel) TrickControl();
    if (!crashed) DoSpins();
    if (!crashed && manualsEnabled) ManualControl();
    if (!crashed) GrindControl();
    // crashLogged makes this a single call per crash, however many frames the crash lasts; it is
    // rearmed on the first frame without a crash.
    if (crashed && !crashLogged) {
        if (scoreController_) scoreController_->CrashCurrentLine();
        crashLogged = true;
    }
    if (!crashed) crashLogged = false;
}

void trickController::FixedUpdate() {
    if (bikeState_ && !bikeState_->hasCrashed) LogSpins();
}

// --- Air tricks ---

void trickController::TrickControl() {
    inputManager& input = *inputManager_;
    // Letting go during a trick ends its repeats: DoTrick adds no more turns once
    // joystickHasBeenZero is set, and only a newly started trick clears it again.
    if (input.joystickReleasedThisFrame && bikeState_->isTricking) {
        input.trickModifier = false;
        joystickHasBeenZero = true;
    }
    // Keyboard trick keys stand in for the stick while held.
    if (engine::Input::GetKeyUp("c") || engine::Input::GetKeyUp("z") || engine::Input::GetKeyUp("a") ||
        engine::Input::GetKeyUp("s"))
        input.trickModifier = false;
    float a = input.trickCtrl;
    bool stickOut = input.trickStickOut;
    // The keys supply angles inside a stick sector, and the first one held in this order wins.
    // Without the modifier, s gives 70 for the table, a gives 30 for id 21, v gives 10 for the
    // tailwhip and c gives 160 for the barspin.
    if (engine::Input::GetKey("s")) {
        a = 70.0f;
    } else if (engine::Input::GetKey("a")) {
        a = 30.0f;
    } else if (engine::Input::GetKey("v")) {
        a = 10.0f;
    } else if (engine::Input::GetKey("c")) {
        a = 160.0f;
    }
    if (engine::Input::GetKey("s") || engine::Input::GetKey("a") || engine::Input::GetKey("v") ||
        engine::Input::GetKey("c"))
        stickOut = true;

    // A stick at rest selects nothing; out, every angle (straight right included) has a sector.
    if (stickOut)
        if (const Trick* selected = TrickForStick(a, input.trickModifier)) nextTrick = *selected;
    if (stickOut && nextTrick.id != 0) {
        DoTrick(nextTrick);
        // While the stick still selects the trick being done, the end clips below must not start.
        if (currentTrick.SameTrick(nextTrick)) return;
    }

    // A loopable trick ends only between clips, so a turn under way is always completed first.
    // Raising loopAnimInProgress here keeps later frames from starting the end clip again before
    // SetNotTricking is done.
    if (bikeState_->isTricking && currentTrick.isLoopable && !loopAnimInProgress && !trickLoopInProgress) {
        numTrickLoops = 1;
        loopAnimInProgress = true;
        float d = PlayClip(currentTrick.animName + "_end", loopFade, currentTrick.endAnimSpeed);
        StartSequence("SetNotTricking", SetNotTricking(d));
    } else if (bikeState_->isTricking && !stickOut && !normAnimInProgress && !loopAnimInProgress &&
               !currentTrick.isLoopable) {
        // The flag that guarded the start clip now guards the end clip. Letting go early in a held
        // trick therefore takes effect only after SetFirstHalfDone has lowered it.
        normAnimInProgress = true;
        float d = PlayClip(currentTrick.animName + "_end", heldStartFade, currentTrick.endAnimSpeed);
        StartSequence("SetNotTricking", SetNotTricking(d));
    }
}

// Called every frame the stick is out. The first call starts the trick; later calls only add turns
// to a loopable one, and always to currentTrick, even if the stick has moved to another direction
// without being released.
void trickController::DoTrick(const Trick& t) {
    if (!bikeState_->isTricking) {
        joystickHasBeenZero = false;
        if ((t.id == 15 || t.id == 16) && achievementLogTable) achievementLogTable();
        if (t.id == 24 && achievementLogBarspin) achievementLogBarspin();
        ReportTrick(t.id);
        currentTrick = t;
        // Must be set before the two calls below, since ManualControl and GrindControl end what
        // they started because of this flag.
        bikeState_->isTricking = true;
        // Starting an air trick ends a manual or a grind under way.
        if (bikeState_->isManualling || bikeState_->isNoseManualling) ManualControl();
        if (bikeState_->isIcepicking || bikeState_->isNosepicking || bikeState_->isPegging ||
            bikeState_->isFeebling || bikeState_->isSmithing)
            GrindControl();
        // Comes after the manual and grind have been closed; otherwise their CloseHeldValue would
        // close the value of the new trick.
        if (scoreController_) {
            if (t.isLoopable)
                scoreController_->SingleTrick(t);
            else
                scoreController_->StartHoldableTrick(t);
        }
        float d = PlayClip(t.animName + "_start", heldStartFade, t.animSpeed);
        if (t.isLoopable)
            StartSequence("SetBeginningLoopDone", SetBeginningLoopDone(d));
        else
            StartSequence("SetFirstHalfDone", SetFirstHalfDone(d));
    }
    if (joystickHasBeenZero) return;
    // Both flags must already be raised by the sequence started above, which needs StartSequence
    // to run it up to its first wait at once. Otherwise a new barspin would count as a double in
    // its first frame.
    if (currentTrick.isLoopable && !trickLoopInProgress && !loopAnimInProgress) {
        numTrickLoops += 1;
        // currentTrick stays the base trick through all repeats, because both the clip names and
        // the id sum start from it. The second turn replaces id 24 with 25 in the score, the third
        // with 26.
        const Trick& looped = GetLoopedTrick(currentTrick, numTrickLoops);
        if (scoreController_) scoreController_->ReplaceLoopableTrick(looped);
        ReportTrick(looped.id);
        float d = PlayClip(currentTrick.animName + "_middle", loopFade, currentTrick.middleAnimSpeed);
        StartSequence("SetMiddleLoopDone", SetMiddleLoopDone(d));
    }
}

// The returned time is the clip length divided by the boosted speed: a 1.1 s clip at speed 1 and
// boost 1.1 lasts 1 s. A missing clip or a factor of 0 or less returns 0, so the waiting sequence
// ends without delay instead of leaving the bike stuck in the trick.
float trickController::PlayClip(const std::string& clip, float fade, float speed) {
    const float factor = speed * trickAnimationSpeedBoost;
    engine::AnimationState* state =
        animation ? animation->CrossFadeQueued(clip, fade, engine::QueueMode::PlayNow) : nullptr;
    if (!state) {
        LogWarning("the rider has no clip \"" + clip + "\"; the trick moves on at once");
        return 0.0f;
    }
    state->speed = factor;
    return factor > 0.0f ? state->length() / factor : 0.0f;
}

engine::Sequence trickController::SetFirstHalfDone(float d) {
    normAnimInProgress = true;
    co_await engine::Seconds(firstHalfShare * d);
    normAnimInProgress = false;
}

engine::Sequence trickController::SetBeginningLoopDone(float d) {
    loopAnimInProgress = true;
    co_await engine::Seconds(beginningLoopShare * d);
    loopAnimInProgress = false;
}

engine::Sequence trickController::SetMiddleLoopDone(float d) {
    trickLoopInProgress = true;
    co_await engine::Seconds(middleLoopShare * d);
    trickLoopInProgress = false;
}

// The held value is closed before the wait, so the end clip earns no holding time. isTricking
// falls after 95% of the clip, and only then can another trick, manual or grind start. Both flags
// are cleared because either kind of trick may have raised one.
engine::Sequence trickController::SetNotTricking(float d) {
    CloseHeldValue();
    co_await engine::Seconds(notTrickingShare * d);
    if (bikeState_) bikeState_->isTricking = false;
    normAnimInProgress = false;
    loopAnimInProgress = false;
}

// --- Spins ---

float trickController::BikeYaw() const {
    if (!bike) return 0.0f;
    float y = bike->transform().localEulerAngles().y;
    // Corrects by one turn at most, so -10 becomes 350 and 360 becomes 0.
    return y < 0.0f ? y + 360.0f : y >= 360.0f ? y - 360.0f : y;
}

// Opposite spin mirrors only the x and z parts of the axis. The direction comes from the sign of
// the degrees, which the caller sets.
void trickController::RotateBike(float degrees) {
    if (!bike) return;
    const float s = bikeState_->oppoSpinEnabled ? -1.0f : 1.0f;
    bike->transform().Rotate(glm::vec3(spinAxisX * s, spinAxisY, spinAxisZ * s), degrees, engine::Space::Self);
}

void trickController::ChargeSpin(float f) {
    // Adds about 70 a second until the speed passes 350, half of the maximum.
    if (bikeState_->spinSpeed <= static_cast<float>(maxSpinSpeed / 2)) bikeState_->spinSpeed += f;
}

void trickController::StartSpinning() {
    // The yaw is still near straight at this moment, and without this flag DoSpins would end the
    // spin at once. It is cleared when the yaw reaches the far side of the turn.
    rotateJustBeenTapped = true;
    bikeState_->hasSpun = true;
    bikeState_->spinSpeed += spinStartBoost;
    bikeState_->isSpinning = true;
}

void trickController::DoSpins() {
    bikeState& bs = *bikeState_;
    const float c = inputManager_->spinCtrl;
    const float f = engine::Time::deltaTime * framesPerSecondOfTuning;
    const float s = bs.oppoSpinEnabled ? -1.0f : 1.0f;
    float y = BikeYaw();

    // Near straight and not spinning, the bike settles back to straight.
    if (c == 0.0f && !bs.isSpinning && Between(y, 0.5f, 359.5f) && !rotateJustBeenTapped) {
        // At f = 1 half of the remaining angle goes each frame: from 356 the bike turns +2, from 4
        // it turns -2. Yaws between 10 and 350 are left alone.
        if (y >= 350.0f)
            RotateBike(f * (360.0f - y) * 0.5f);
        else if (y <= 10.0f)
            RotateBike(f * (-0.5f * y));
        y = BikeYaw();
    }
    auto spinRotate = [&] { RotateBike(s * bs.spinSpeed * f / spinDivisor); };

    if (bs.isSpinning || c != 0.0f) {
        // Set while the bike is more than 30 degrees off straight. It is worked out before the
        // stop check, so the frame that ends a spin leaves it false.
        bs.shouldCrashSpin = Between(y, 30.0f, 330.0f);
        const bool nearStraight = y > 350.0f || y < 10.0f;
        // With the control let go, the spin runs on to the next pass within 10 degrees of
        // straight. The settling step above removes the rest in later frames.
        if (c < 1.0f && bs.isSpinning && nearStraight && !rotateJustBeenTapped) {
            bs.spinSpeed = 0.0f;
            bs.isSpinning = false;
        } else if (c > 0.0f) {
            bool spinThisFrame = true;
            // Unless both fwInAir and bwInAir are set, holding the control only stores speed. A
            // stored 70 then makes the spin start at 70 + 210 = 280.
            if (!(bs.fwInAir && bs.bwInAir) && !bs.isSpinning) {
                ChargeSpin(f);
                spinThisFrame = false;
            } else if (bs.fpInAir && bs.bpInAir && !bs.isSpinning) {
                StartSpinning();
            } else if (!bs.isSpinning) {
                if (glitchModeEnabled) {
                    StartSpinning();
                } else {
                    ChargeSpin(f);
                    spinThisFrame = false;
                }
            }
            if (spinThisFrame) {
                // Speed grows by 8 per f up to 350 and by about 5.3 per f from there to 700. The
                // last step may end slightly above 700, after which nothing is added.
                if (bs.spinSpeed <= static_cast<float>(maxSpinSpeed) / 2.0f)
                    bs.spinSpeed += f * spinAcceleration;
                else if (bs.spinSpeed <= static_cast<float>(maxSpinSpeed))
                    bs.spinSpeed += f * spinAcceleration / 1.5f;
                spinRotate();
            }
        } else {
            if (inputManager_->pumpCtrl && bs.isSpinning && bs.spinSpeed < static_cast<float>(maxSpinSpeed)) {
                bs.spinSpeed += pumpSpinBoost;
                spinRotate();
            } else if (bs.isSpinning) {
                spinRotate();
            }
        }
    } else if (!bs.fwInAir && !bs.bwInAir && bs.spinSpeed != 0.0f) {
        // A charge is lost when the control is let go with neither fwInAir nor bwInAir set; with
        // either one set it is kept.
        bs.spinSpeed = 0.0f;
    }

    y = BikeYaw();
    // The yaw is read again after this frame's turn. The window is 200 degrees wide, so at f = 1
    // even the top speed of about 9 degrees a frame cannot step over it.
    if (bs.isSpinning && Between(y, 80.0f, 280.0f)) {
        spunOver90 = true;
        rotateJustBeenTapped = false;
    }
}

// Scores each turn on its own. The turn opens once it has passed the far side and closes near
// straight, which rearms both flags, so a held spin of 720 degrees makes two StartSpin and EndSpin
// pairs.
void trickController::LogSpins() {
    const float y = BikeYaw();
    if (bikeState_->isSpinning && !spinLogged) {
        if (spunOver90) {
            spinLogged = true;
            ReportTrick(threesixty.id);
            if (scoreController_) scoreController_->StartSpin(threesixty);
            if (achievementLogSpin) achievementLogSpin();
        }
        return;
    }
    if (spinLogged && (y > 350.0f || y < 10.0f) && spunOver90) {
        spinLogged = false;
        spunOver90 = false;
        if (scoreController_) scoreController_->EndSpin();
    }
}

// --- Manuals and grinds ---

void trickController::EndStartedManual() {
    // A manual still flagged on the bike has not been paid for yet: pay its held time before
    // the air trick or grind that ends it takes over the held value.
    if (bikeState_->isManualling || bikeState_->isNoseManualling) CloseHeldValue();
    manualStarted = false;
    // Clearing the bike's own flags keeps ManualControl from starting the same manual again on its
    // next call.
    bikeState_->isManualling = false;
    bikeState_->isNoseManualling = false;
    bikeState_->manualPaused = false;
}

void trickController::ManualControl() {
    bikeState& bs = *bikeState_;
    if (!manualStarted) {
        // A manual flagged during an air trick waits here and starts when the trick is over, if
        // the flag is still set.
        if ((bs.isManualling || bs.isNoseManualling) && !bs.isTricking) {
            manualStarted = true;
            const Trick& t = bs.isManualling ? manual : nosemanual;
            if (scoreController_) scoreController_->StartManual(t);
            ReportTrick(t.id);
        }
    } else if ((!bs.isManualling && !bs.isNoseManualling) || bs.isTricking) {
        EndStartedManual();
    }
}

void trickController::GrindControl() {
    bikeState& bs = *bikeState_;
    struct Grind {
        bool flag;
        // A reference to the member, so changes made in the loop last beyond this call; flag is
        // only a copy taken on entry.
        bool& started;
        const Trick& trick;
        bool reported;
    };
    Grind grinds[] = {{bs.isIcepicking, icepickStarted, icepick, true},
                      {bs.isNosepicking, nosepickStarted, toothpick, true},
                      {bs.isPegging, peggerStarted, pegger, true},
                      {bs.isFeebling, feebleStarted, feeble, false},
                      {bs.isSmithing, smithStarted, smith, false}};
    for (Grind& g : grinds) {
        if (g.started && (!g.flag || bs.isTricking)) {
            g.started = false;
            CloseHeldValue();
        } else if (!g.started && g.flag && !bs.isTricking) {
            // The manual has to be paid before StartGrind takes over the held value.
            if (manualStarted) EndStartedManual();
            g.started = true;
            if (scoreController_) scoreController_->StartGrind(g.trick);
            if (g.reported) ReportTrick(g.trick.id);
        }
    }
}

}  // namespace dirtline
