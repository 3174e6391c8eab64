#pragma once
// A failure that can repeat on every frame, such as a save that cannot be written. Retries back
// off (the next try waits 1, 2, 4, ... calls, up to a limit) and the log gets the first failure
// in full, then one line at the 2nd, 4th, 8th, ... failure in a row with the count, so a run
// that cannot save never rotates its first error out of the log.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class RepeatedFailure {
public:
    explicit RepeatedFailure(std::string tag, int longestWait = 600);

    // Whether to try now; call once per chance (a frame). Always true until something fails.
    bool Due();
    // One more failure in a row. A message is logged (as an error) when this failure is due a line.
    // Returns whether it logged.
    bool Failed(std::string_view message = {});
    // The operation works (again); after failures this is logged once, with what.
    void Succeeded(std::string_view what = {});

    std::int64_t failuresInARow() const { return failures_; }

private:
    std::string tag_;
    int longestWait_;
    std::int64_t failures_ = 0;
    std::int64_t nextLogged_ = 1;  // the failure in a row that gets the next line
    std::int64_t wait_ = 0;        // calls of Due() still to skip
};

}  // namespace engine
