/*
 * Feeds script events in stored order; one not yet due holds back those behind it.
 */
#include "engine/input/ScriptInputSource.h"

namespace engine {

void ScriptInputSource::Poll(double clock, float, std::vector<InputEvent>& out) {
    while (next_ < script_.events.size() && script_.events[next_].time <= clock + kTimeTolerance)
        out.push_back(script_.events[next_++].event);
}

}  // namespace engine
