#pragma once
// Holds a windowed run to Application::targetFrameRate by sleeping out the rest of each frame.
#include <chrono>

namespace engine {

class FrameLimiter {
public:
    using Clock = std::chrono::steady_clock;
    FrameLimiter() : last_(Clock::now()), next_(last_) {}
    // Waits as needed and returns the real seconds since the previous call.
    double Wait(int targetFrameRate);

private:
    Clock::time_point last_;
    Clock::time_point next_;
};

}  // namespace engine
