#pragma once
// Process-wide components (the game manager, the music, the achievements) are ordinary
// components on objects that live across scene loads: the first instance wins and every later
// duplicate takes itself out. The rule lives here once, so each such component's Awake reads
//     if (!engine::FirstInstanceWins(Instance, *this)) return;
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

// When instance is empty (or already this component), makes it this component and keeps its
// object across scene loads; true. Otherwise this is a duplicate: its object is out of play at
// once and goes at the end of the frame; false. A duplicate made outside a frame (a scene built
// at start-up) stays inactive until its scene is unloaded, because the runtime would free it
// while it is still waking.
template <class T>
bool FirstInstanceWins(T*& instance, T& component) {
    if (instance && instance != &component) {
        component.gameObject().SetActive(false);
        if (component.runtime().inFrame()) component.runtime().Destroy(&component.gameObject());
        return false;
    }
    component.runtime().DontDestroyOnLoad(&component.gameObject());
    instance = &component;
    return true;
}

}  // namespace engine
