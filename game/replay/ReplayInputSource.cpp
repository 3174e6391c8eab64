/*
 * Appends the events of the frame chosen with SetFrame, or nothing past the end; Poll never
 * advances.
 */
#include "game/replay/ReplayInputSource.h"

namespace dirtline {

void ReplayInputSource::Poll(double, float, std::vector<engine::InputEvent>& out) {
    if (!replay_ || next_ >= replay_->frames.size()) return;
    for (const engine::InputEvent& e : replay_->frames[next_].events) out.push_back(e);
}

}  // namespace dirtline
