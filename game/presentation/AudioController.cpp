#include "game/presentation/AudioController.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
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

// The landing thud, when a wheel's collider meets the ground. Below the quietest speed into
// the ground (along its normal) a wheel is rolling on or riding over a bump; from there the
// thud grows with the square of the speed (the landing's energy) up to the loudest, reached
// by a drop of about four metres.
constexpr float landingQuietestSpeed = 2.0f;
constexpr float landingLoudSpeed = 12.0f;
constexpr float landingLoudestVolume = 0.45f;
constexpr float landingHighestPitch = 1.1f;   // a light touch
constexpr float landingPitchDrop = 0.3f;      // ... down to 0.8 for the hardest
constexpr float landingMergeSeconds = 0.15f;  // the other wheel of the same landing

// The pump's creak: once as a pump starts, and not again for a moment however fast the
// rider taps.
constexpr float pumpNoiseVolume = 0.12f;
constexpr float pumpNoiseInterval = 0.4f;

bool GamePaused() { return GameManager::Instance && GameManager::Instance->isPaused; }

void SetVolume(engine::AudioSource* source, float& field, float volume) {
    field = volume;
    if (source) source->volume = volume;
}

}  // namespace

void AudioController::Start() {
    bikeState = GetComponent<dirtline::bikeState>();
    body_ = GetComponent<engine::Rigidbody>();
    // The wheels' colliders, whose meeting the ground is a landing.
    frontWheel_ = engine::GameObject::Find("bike_mdl:FrontWheelControl");
    backWheel_ = engine::GameObject::Find("bike_mdl:RearWheelControl");
    if (bikeState) wasPumping_ = bikeState->isPumping;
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

float AudioController::LandingVolume(float impactSpeed) {
    if (!(impactSpeed >= landingQuietestSpeed)) return 0.0f;
    const float k = std::min(impactSpeed / landingLoudSpeed, 1.0f);
    return landingLoudestVolume * k * k;
}

float AudioController::LandingPitch(float impactSpeed) {
    return landingHighestPitch - landingPitchDrop * std::clamp(impactSpeed / landingLoudSpeed, 0.0f, 1.0f);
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
    PumpNoise(paused);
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
        // Silent before it starts, so its first moment is not heard at full volume.
        freewheelNoise->volume = 0.0f;
        freewheelNoise->Play();
    } else if (freewheelNoise->volume != 0.0f && paused) {
        freewheelNoise->Pause();
    }
    if (!bikeState->bwInAir)
        freewheelNoise->volume = glm::length(body_->velocity) / freewheelSpeedPerVolume;
    else if (freewheelNoise->volume > 0.0f)
        freewheelNoise->volume = std::max(0.0f, freewheelNoise->volume - freewheelAirFadePerFrame);
}

void AudioController::OnCollisionEnter(const engine::Collision& collision) {
    if (!landingNoise || !bikeState || !bikeState->isActive || bikeState->hasCrashed) return;
    if (!collision.gameObject || !((1 << collision.gameObject->layer) & bikeState->wheelRayMask())) return;
    // The speed into the ground at the wheels' contacts; the normals point out of the ground.
    float speed = 0.0f;
    for (const engine::ContactPoint& contact : collision.contacts) {
        if (!contact.thisCollider) continue;
        const engine::GameObject* part = &contact.thisCollider->gameObject();
        if (part != frontWheel_ && part != backWheel_) continue;
        speed = std::max(speed, -glm::dot(collision.relativeVelocity, contact.normal));
    }
    const float volume = LandingVolume(speed);
    if (volume <= 0.0f) return;
    const float now = engine::Time::time;
    // The second wheel of a landing sounds only when it came down harder than the first.
    if (now - lastThudTime_ < landingMergeSeconds && volume <= lastThudVolume_) return;
    landingNoise->volume = volume;
    landingNoise->pitch = LandingPitch(speed);
    landingNoise->Play();
    lastThudTime_ = now;
    lastThudVolume_ = volume;
}

void AudioController::PumpNoise(bool paused) {
    const dirtline::bikeState& s = *bikeState;
    const bool starts = s.isPumping && !wasPumping_;
    wasPumping_ = s.isPumping;
    if (!pumpNoise || !starts || paused || !s.isActive || s.hasCrashed) return;
    const float now = engine::Time::time;
    if (now - lastCreakTime_ < pumpNoiseInterval) return;
    pumpNoise->volume = pumpNoiseVolume;
    pumpNoise->Play();
    lastCreakTime_ = now;
}

}  // namespace dirtline
