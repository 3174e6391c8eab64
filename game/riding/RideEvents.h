#pragma once
// The happenings of a run that many parts of a level answer: a run starts, the bike is put back
// for a restart, the rider crashes, and the finish is counted. The bike controller raises each one once, as a message of
// the name below, to the player object "2. Player", then to "Main Camera" and "UI Root"; the
// components that care answer it (Answers(RideEvents::restarted, ...)) in their constructors.
// The riding never needs to know who listens: the ragdoll, the trick and score controllers, the
// rider's animation and sound, the trails, the controls, the camera and the in-level screen do.
namespace engine {
class GameObject;
}

namespace dirtline::RideEvents {

// The first pump of a run, in the frame before its first physics step. Every part puts back what
// the run depends on (the rider's pose and clips, the waiting bike, the sign), so the run plays
// out the same however long the rider waited and whatever came before it.
inline constexpr const char* started = "RideStarted";
// The bike, the rider and the riding state are back at the start of the level, idle.
inline constexpr const char* restarted = "RideRestarted";
// The rider has just been thrown off: the ragdoll is on and the crash spin applied.
inline constexpr const char* crashed = "RideCrashed";
// The finish has been counted, once a run: the level is marked completed, its end-of-level
// counters are kept, and EndOfLevelController's decision (the unlock card with its title and
// text, the end-of-level sequence, or the end of a tutorial) is made. The in-level screen
// brings up what was decided.
inline constexpr const char* finished = "RideFinished";

// Sends the happening to the player object and to the level's camera and screen; none of them
// is required to answer.
void Raise(engine::GameObject& player, const char* happening);

}  // namespace dirtline::RideEvents
