/*
 * Start looks up the player's sound and ride-state components once, and each collision after a
 * crash is then turned into a volume and played through the AudioController. Collisions before the
 * crash are ignored here.
 */
#include "game/presentation/BikeHitAudioController.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/physics/Collision.h"
#include "game/presentation/AudioController.h"
#include "game/riding/bikeState.h"

namespace dirtline {

namespace {
constexpr float squaredSpeedPerVolume = 100.0f;
constexpr float loudestHit = 0.25f;
}  // namespace

float BikeHitAudioController::HitVolume(float relativeSpeed) {
    // Speed 3 gives 9 / 100 = 0.09; from speed 5 upwards the cap holds the volume at 0.25.
    return std::min(relativeSpeed * relativeSpeed / squaredSpeedPerVolume, loudestHit);
}

void BikeHitAudioController::Start() {
    if (engine::GameObject* player = engine::GameObject::Find("2. Player")) {
        audioController = player->GetComponent<dirtline::AudioController>();
        bikeState = player->GetComponent<dirtline::bikeState>();
    }
    if (!audioController || !bikeState) LogWarning("no riding sounds on \"2. Player\": the crash thuds stay silent");
}

void BikeHitAudioController::OnCollisionEnter(const engine::Collision& collision) {
    if (!audioController || !bikeState || !bikeState->hasCrashed) return;
    audioController->PlayHitNoiseAtVolume(HitVolume(glm::length(collision.relativeVelocity)));
}

}  // namespace dirtline
