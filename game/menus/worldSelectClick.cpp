/*
 * Moves the object to 20 units up while pressed and back to zero on release, 0.2 seconds each way.
 */
#include "game/menus/worldSelectClick.h"

#include "engine/ui/TweenPosition.h"

namespace dirtline {

worldSelectClick::worldSelectClick() { Answers("OnPress", &worldSelectClick::OnPress); }

void worldSelectClick::OnPress(bool isDown) {
    engine::TweenPosition::Begin(gameObject(), kSeconds, isDown ? glm::vec3(0.0f, 20.0f, 0.0f) : glm::vec3(0.0f));
}

}  // namespace dirtline
