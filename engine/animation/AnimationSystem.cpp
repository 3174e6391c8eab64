/*
 * Steps the registered animations once per frame, working from a copy of the list because events
 * fired by a step may change the list itself.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animation.h"
#include "engine/core/Time.h"

namespace engine {

AnimationSystem::AnimationSystem(Runtime&) {}

void AnimationSystem::Add(Animation* animation) {
    if (std::find(animations_.begin(), animations_.end(), animation) == animations_.end())
        animations_.push_back(animation);
}

void AnimationSystem::Remove(Animation* animation) {
    animations_.erase(std::remove(animations_.begin(), animations_.end(), animation), animations_.end());
}

void AnimationSystem::AfterUpdate() {
    // An event may switch other animations off; each is checked again before it steps.
    stepping_.assign(animations_.begin(), animations_.end());
    for (Animation* a : stepping_) {
        // Compares only the pointer, before anything is read through it, as an animation removed
        // earlier in this pass may no longer exist.
        if (std::find(animations_.begin(), animations_.end(), a) == animations_.end()) continue;
        if (a->isDestroyed() || !a->isActiveAndEnabled()) continue;
        a->Step(Time::deltaTime);
    }
}

}  // namespace engine
