/*
 * Sets up a state that shares its clip and starts disabled.
 */
#include "engine/animation/AnimationState.h"

#include <utility>

namespace engine {

AnimationState::AnimationState(std::string n, std::shared_ptr<const AnimationClip> clip)
    : name(std::move(n)), clip_(std::move(clip)) {}

}  // namespace engine
