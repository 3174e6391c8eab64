#pragma once
// The riding noises of the bike, driven every frame by the bike state: the rolling wheels, the
// grinding pegs, the freewheel ticking, the crash and the finish-line skid. On "2. Player".
#include "engine/core/Engine.h"

namespace engine {
class AudioSource;
class Rigidbody;
}  // namespace engine

namespace dirtline {

class bikeState;

class AudioController : public engine::Component {
public:
    // Sources set by the scene.
    engine::AudioSource* crashSound = nullptr;
    engine::AudioSource* wheelNoise = nullptr;
    engine::AudioSource* grindSound = nullptr;
    engine::AudioSource* freewheelNoise = nullptr;
    engine::AudioSource* skidNoise = nullptr;
    engine::AudioSource* bikeHitNoise = nullptr;
    dirtline::bikeState* bikeState = nullptr;  // found on this object when the scene starts

    float crashVolume = 0.0f;
    float grindVolume = 0.0f;
    float skidVolume = 0.0f;
    float bikeHitVolume = 0.0f;
    // Each sound plays once until the next restart.
    bool skidSoundPlayed = false;
    bool crashSoundPlayed = false;

    AudioController();

    void PlayHitNoiseAtVolume(float vol);
    // A restart: the crash and the skid may sound again.
    void Reset();
    // The base volumes, stored and put on their sources.
    void SetupVolumes();

private:
    void Start() override;
    void Update() override;
    void WheelNoise(bool paused);
    void GrindNoise(bool paused);
    void FreewheelNoise(bool paused);
    engine::Rigidbody* body_ = nullptr;
};

}  // namespace dirtline
