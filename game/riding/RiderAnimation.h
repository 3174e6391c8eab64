#pragma once
// What the bike needs of the rider's animation: whether an idle trick is still playing (the
// first pump waits for it) and the hop-on that starts a run. The animation controller on
// "2. Player" implements it.
namespace dirtline {

class RiderAnimation {
public:
    virtual bool IdleTrickPlaying() const = 0;
    virtual void StartIdleHopOn() = 0;

protected:
    RiderAnimation() = default;
    RiderAnimation(const RiderAnimation&) = default;
    RiderAnimation& operator=(const RiderAnimation&) = default;
    ~RiderAnimation() = default;
};

}  // namespace dirtline
