#pragma once
// The window loop hands every SDL event it polls to this service; input, the interface and
// the window's own keys listen here.
#include <SDL2/SDL_events.h>

#include <functional>
#include <map>

#include "engine/core/Subsystem.h"

namespace engine {

class Runtime;

class SdlEventHub : public Subsystem {
public:
    explicit SdlEventHub(Runtime&) {}
    using Listener = std::function<void(const SDL_Event&)>;
    int Subscribe(Listener listener);
    void Unsubscribe(int id);
    void Publish(const SDL_Event& event);

private:
    std::map<int, Listener> listeners_;
    int nextId_ = 1;
};

}  // namespace engine
