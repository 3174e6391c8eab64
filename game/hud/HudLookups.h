#pragma once
// The small look-ups the parts of the in-level screen share: scene objects by name, a
// component of an object that may be missing, a panel switched on or off, the game's pause flag.
#include "engine/core/Engine.h"
#include "engine/ui/UIPanel.h"
#include "game/progression/GameManager.h"

namespace dirtline::hud {

inline engine::GameObject* Named(const char* name) { return engine::GameObject::Find(name); }

template <class T> T* On(engine::GameObject* o) { return o ? o->GetComponent<T>() : nullptr; }

inline GameManager* Manager() { return GameManager::Instance; }

inline void SetPanelEnabled(engine::GameObject* object, bool on) {
    if (auto* panel = On<engine::UIPanel>(object)) panel->SetEnabled(on);
}

inline void SetPaused(bool paused) {
    if (GameManager* gm = Manager()) gm->isPaused = paused;
}

}  // namespace dirtline::hud
