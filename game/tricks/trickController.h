#pragma once
// Turns the trick inputs and the bike's state into tricks: the air tricks picked with the trick
// stick (held ones last while the stick is off rest, loopable ones repeat while it is held),
// spins about the bike's own near-vertical axis, and the manuals and grinds the bike state
// recognises. Each is reported to the score controller and, in the trick tutorials, to "Level".
// It plays the rider's trick clips on "riderAndBike". On "2. Player".
#include <functional>

#include "engine/core/Engine.h"
#include "game/riding/TrickLog.h"
#include "game/trick-catalogue/Trick.h"

namespace engine {
class Animation;
}

namespace dirtline {

class bikeState;
class inputManager;
class ScoreController;

class trickController : public engine::Component, public TrickLog {
public:
    static constexpr int maxSpinSpeed = 700;
    static constexpr float spinAcceleration = 8.0f;

    // One slot per trick, filled by SetupTricks.
    Trick threesixty, backflip, frontflip, icepick, toothpick, pegger, feeble, smith, manual, nosemanual;
    Trick turndown, motowhip, onefootcan, nofootcan, table, onehandtable, nothing, supermanseat, toboggan,
        cliffhanger, oldschool, suicide, xup;
    Trick barspin, doublebarspin, triplebarspin, quadbarspin, insanebarspin;
    Trick tailwhip, doubletailwhip, tripletailwhip, quadtailwhip, insanetailwhip;
    Trick decade, doubledecade, tripledecade, quaddecade, insanedecade;
    Trick bikeflip, doublebikeflip, triplebikeflip, quadbikeflip, insanebikeflip;

    Trick currentTrick;
    Trick nextTrick;
    int numTrickLoops = 1;
    bool normAnimInProgress = false;
    bool loopAnimInProgress = false;
    bool trickLoopInProgress = false;
    bool joystickHasBeenZero = true;
    bool spinLogged = false;
    bool spunOver90 = false;
    bool rotateJustBeenTapped = false;
    bool manualStarted = false, icepickStarted = false, nosepickStarted = false, peggerStarted = false,
         feebleStarted = false, smithStarted = false;
    bool crashLogged = false;
    bool manualsEnabled = true;
    bool glitchModeEnabled = false;
    bool shouldReportTricksForTutorials = false;
    float trickAnimationSpeedBoost = 1.1f;
    engine::GameObject* bike = nullptr;        // "riderAndBike"
    engine::Animation* animation = nullptr;    // its clip player
    engine::GameObject* LevelGO = nullptr;     // "Level", where the tutorials listen

    // Connections to the achievements' counters; empty until the achievements are in the scene.
    std::function<void()> achievementLogSpin, achievementLogTable, achievementLogBarspin;

    // The air trick a stick pushed out at an angle selects, with or without the modifier; null
    // for an angle on one of the two sector borders that belong to neither side.
    static const Trick* TrickForStick(float angle, bool modifier);
    // The looped form of a loopable base trick for a loop count: Double at 2 up to Insane at 5
    // and beyond; the empty trick for a count below 2 or any other trick.
    static const Trick& GetLoopedTrick(const Trick& base, int loops);

    trickController();

    void SetupTricks();
    void Reset();
    void LogBackflip() override;
    void LogFrontflip() override;
    void ScoreManual() override;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // The bike's yaw: the local rotation of "riderAndBike" about its vertical axis, 0 to 360.
    float BikeYaw() const;

private:
    // A restart switches the trick work back on and clears it; a crash switches it off.
    void RideRestarted();
    void RideCrashed();
    void TrickControl();
    void DoTrick(const Trick& t);
    void DoSpins();
    void LogSpins();
    void ManualControl();
    void GrindControl();
    void RotateBike(float degrees);
    void StartSpinning();
    void ChargeSpin(float f);
    void ReportTrick(int id);
    // Plays a clip from its start at once; returns the time it lasts at that speed factor.
    float PlayClip(const std::string& clip, float fade, float speed);
    void CloseHeldValue();
    void EndStartedManual();

    engine::Sequence SetFirstHalfDone(float d);
    engine::Sequence SetBeginningLoopDone(float d);
    engine::Sequence SetMiddleLoopDone(float d);
    engine::Sequence SetNotTricking(float d);

    dirtline::bikeState* bikeState_ = nullptr;
    dirtline::inputManager* inputManager_ = nullptr;
    ScoreController* scoreController_ = nullptr;
};

}  // namespace dirtline
