/*
 * Adds up real frame lengths, treating an index past the end as the whole run.
 */
#include "game/replay/Replay.h"

#include <algorithm>

namespace dirtline {

double Replay::SecondsBefore(size_t index) const {
    double total = 0.0;
    const size_t end = std::min(index, frames.size());
    for (size_t i = 0; i < end; ++i) total += frames[i].seconds;
    return total;
}

}  // namespace dirtline
