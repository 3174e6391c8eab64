#pragma once
// The happenings of a run that many parts of a level answer: the bike is put back for a
// restart, and the rider crashes. The bike controller raises each one once, as a message of
// the name below, to the player object "2. Player", then to "Main Camera" and "UI Root"; the
// components that care answer it (Answers(RideEvents::restarted, ...)) in their constructors.
// The riding never needs to know who listens: the trick and score controllers, the rider's
// animation and sound, the trails, the controls, the camera and the in-level screen do.
namespace engine {
class GameObject;
}

namespace dirtline::RideEvents {

// The bike, the rider and the riding state are back at the start of the level, idle.
inline constexpr const char* restarted = "RideRestarted";
// The rider has just been thrown off: the ragdoll is on and the crash spin applied.
inline constexpr const char* crashed = "RideCrashed";

// Sends the happening to the player object and to the level's camera and screen; none of them
// is required to answer.
void Raise(engine::GameObject& player, const char* happening);

}  // namespace dirtline::RideEvents
