#pragma once
// A thud when a body of the crashed bike or rider hits something, louder with the square of
// the impact speed. On the riding body and on the rider's main ragdoll bones.
#include "engine/core/Engine.h"

namespace dirtline {

class AudioController;
class bikeState;

class BikeHitAudioController : public engine::Component {
public:
    dirtline::AudioController* audioController = nullptr;  // both found on "2. Player"
    dirtline::bikeState* bikeState = nullptr;

    // The thud's volume for an impact at this relative speed.
    static float HitVolume(float relativeSpeed);

private:
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace dirtline
