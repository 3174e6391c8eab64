/*
 * Keeps listeners under rising ids and calls them in that order.
 */
#include "engine/platform/SdlEventHub.h"

namespace engine {

int SdlEventHub::Subscribe(Listener listener) {
    int id = nextId_++;
    listeners_[id] = std::move(listener);
    return id;
}

void SdlEventHub::Unsubscribe(int id) { listeners_.erase(id); }

void SdlEventHub::Publish(const SDL_Event& event) {
    // Listeners may subscribe or unsubscribe during the loop; one removed midway still gets this
    // event.
    auto copy = listeners_;
    for (auto& [id, l] : copy) l(event);
}

}  // namespace engine
