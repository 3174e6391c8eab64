/*
 * Delivers a named happening to the player object first, then to the camera and screen objects,
 * skipping one that is absent or is the player itself.
 */
#include "game/riding/RideEvents.h"

#include "engine/core/Engine.h"

namespace dirtline::RideEvents {

void Raise(engine::GameObject& player, const char* happening) {
    player.SendMessage(happening, engine::SendMessageOptions::DontRequireReceiver);
    for (const char* name : {"Main Camera", "UI Root"})
        if (engine::GameObject* listener = engine::GameObject::Find(name); listener && listener != &player)
            listener->SendMessage(happening, engine::SendMessageOptions::DontRequireReceiver);
}

}  // namespace dirtline::RideEvents
