#pragma once
// The riding noises of the bike, driven every frame by the bike state: the rolling wheels, the
// grinding pegs, the freewheel ticking, the crash and the finish-line skid, and two that mark
// the rider's own work: a thud when a wheel hits the ground, as loud as the landing was hard
// (its speed into the ground), and a creak of the frame when a pump starts. On "2. Player".
#include "engine/core/Engine.h"

namespace engine {
class AudioSource;
class Rigidbody;
struct Collision;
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
    engine::AudioSource* landingNoise = nullptr;  // the landing thud
    engine::AudioSource* pumpNoise = nullptr;     // the creak of a pump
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
    // The landing thud's volume and pitch for a wheel coming down at this speed into the
    // ground (along the ground's normal): silent for a wheel that merely rolls on or bumps,
    // growing with the square of the speed up to the loudest, and deeper the harder it is.
    static float LandingVolume(float impactSpeed);
    static float LandingPitch(float impactSpeed);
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
    void PumpNoise(bool paused);
    // A wheel meeting the ground: the landing thud.
    void OnCollisionEnter(const engine::Collision& collision) override;
    engine::Rigidbody* body_ = nullptr;
    engine::GameObject* frontWheel_ = nullptr;  // the objects of the wheels' colliders
    engine::GameObject* backWheel_ = nullptr;
    bool wasPumping_ = false;  // as last seen, to catch the frame a pump starts
    float lastThudTime_ = -1.0e9f, lastThudVolume_ = 0.0f, lastCreakTime_ = -1.0e9f;
};

}  // namespace dirtline
