#include "game/presentation/AudioController.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "game/progression/GameManager.h"
#include "game/riding/RideEvents.h"
#include "game/riding/bikeState.h"

namespace dirtline {

AudioController::AudioController() { Answers(RideEvents::restarted, &AudioController::Reset); }

namespace {

constexpr float crashBaseVolume = 0.5f;
constexpr float grindBaseVolume = 0.15f;
constexpr float skidBaseVolume = 0.04f;
constexpr float bikeHitBaseVolume = 0.2f;

constexpr float wheelSpeedPerVolume = 160.0f;    // speed at which the wheels roll at full volume
constexpr float wheelRisePerPitch = 400.0f;      // climbing speed that raises the pitch by one
constexpr float wheelAirFadePerFrame = 0.007f;   // the rolling dies away while both wheels are up
constexpr float wheelAirFloor = 0.002f;          // ... down to here
constexpr float freewheelSpeedPerVolume = 500.0f;
constexpr float freewheelAirFadePerFrame = 0.0007f;

bool GamePaused() { return GameManager::Instance && GameManager::Instance->isPaused; }

void SetVolume(engine::AudioSource* source, float& field, float volume) {
    field = volume;
    if (source) source->volume = volume;
}

}  // namespace

void AudioController::Start() {
    bikeState = GetComponent<dirtline::bikeState>();
    body_ = GetComponent<engine::Rigidbody>();
    if (!bikeState || !body_) LogError("the riding sounds need the bike state and the riding body on this object");
    SetupVolumes();
}

void AudioController::SetupVolumes() {
    SetVolume(crashSound, crashVolume, crashBaseVolume);
    SetVolume(grindSound, grindVolume, grindBaseVolume);
    SetVolume(skidNoise, skidVolume, skidBaseVolume);
    SetVolume(bikeHitNoise, bikeHitVolume, bikeHitBaseVolume);
}

void AudioController::PlayHitNoiseAtVolume(float vol) {
    if (!bikeHitNoise) return;
    bikeHitNoise->volume = vol;
    bikeHitNoise->Play();
}

void AudioController::Reset() {
    skidSoundPlayed = false;
    crashSoundPlayed = false;
}

void AudioController::Update() {
    if (!bikeState || !body_) return;
    const bool paused = GamePaused();
    WheelNoise(paused);
    GrindNoise(paused);
    if (crashSound && bikeState->hasCrashed && !crashSoundPlayed) {
        crashSound->Play();
        crashSoundPlayed = true;
    }
    FreewheelNoise(paused);
    if (skidNoise && bikeState->hasFinishedLevel && !skidSoundPlayed) {
        skidNoise->Play();
        skidSoundPlayed = true;
    }
}

void AudioController::WheelNoise(bool paused) {
    if (!wheelNoise) return;
    const dirtline::bikeState& s = *bikeState;
    const bool bothWheelsUp = s.fwInAir && s.bwInAir;
    if (!bothWheelsUp && !wheelNoise->isPlaying() && s.isActive && !s.hasCrashed && !paused)
        wheelNoise->Play();
    else if (wheelNoise->volume != 0.0f && paused)
        wheelNoise->Pause();
    else if (bothWheelsUp && !s.hasCrashed && wheelNoise->volume > wheelAirFloor)
        wheelNoise->volume = std::max(0.0f, wheelNoise->volume - wheelAirFadePerFrame);
    else if (s.hasCrashed)
        wheelNoise->volume = 0.0f;
    if (!bothWheelsUp && !s.hasCrashed) {
        wheelNoise->volume = glm::length(body_->velocity) / wheelSpeedPerVolume;
        wheelNoise->pitch = 1.0f + s.velocity.y / wheelRisePerPitch;
    }
}

void AudioController::GrindNoise(bool paused) {
    if (!grindSound) return;
    const dirtline::bikeState& s = *bikeState;
    const bool pegTouches = !(s.fpInAir && s.bpInAir);
    if (grindSound->volume != 0.0f && paused) grindSound->Pause();
    if (pegTouches && !grindSound->isPlaying() && s.isActive && !paused) {
        grindSound->Play();
        return;
    }
    if (pegTouches) {
        if (s.isActive && !s.hasCrashed) {
            grindSound->volume = grindVolume;
            return;
        }
        if (!s.hasCrashed) return;
    }
    if (grindSound->volume != 0.0f) grindSound->volume = 0.0f;
}

void AudioController::FreewheelNoise(bool paused) {
    if (!freewheelNoise) return;
    if (!freewheelNoise->isPlaying() && !paused) {
        freewheelNoise->Play();
        freewheelNoise->volume = 0.0f;
    } else if (freewheelNoise->volume != 0.0f && paused) {
        freewheelNoise->Pause();
    }
    if (!bikeState->bwInAir)
        freewheelNoise->volume = glm::length(body_->velocity) / freewheelSpeedPerVolume;
    else if (freewheelNoise->volume > 0.0f)
        freewheelNoise->volume = std::max(0.0f, freewheelNoise->volume - freewheelAirFadePerFrame);
}

}  // namespace dirtline
