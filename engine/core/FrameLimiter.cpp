/*
 * Paces a loop against a running deadline and reports the real time between calls.
 */
#include "engine/core/FrameLimiter.h"

#include <thread>

namespace engine {

double FrameLimiter::Wait(int targetFrameRate) {
    auto now = Clock::now();
    if (targetFrameRate > 0) {
        auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
        // The deadline moves by whole periods from its old value, so a late wake-up shortens the
        // next sleep instead of accumulating.
        next_ += period;
        if (next_ < now - period) next_ = now;  // fell far behind: do not try to catch up
        if (next_ > now) std::this_thread::sleep_until(next_);
        now = Clock::now();
    } else {
        next_ = now;
    }
    double dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return dt;
}

}  // namespace engine
