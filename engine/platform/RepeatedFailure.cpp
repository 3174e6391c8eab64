/*
 * Counts failures in a row and derives from that count both the calls Due skips and the failures
 * that get a log line; Succeeded resets everything.
 */
#include "engine/platform/RepeatedFailure.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

RepeatedFailure::RepeatedFailure(std::string tag, int longestWait) : tag_(std::move(tag)), longestWait_(std::max(1, longestWait)) {}

bool RepeatedFailure::Due() {
    if (wait_ <= 0) return true;
    --wait_;
    return false;
}

bool RepeatedFailure::Failed(std::string_view message) {
    ++failures_;
    // 1, 2, 4, 8, ... calls between tries, up to the longest wait.
    wait_ = std::min<std::int64_t>(std::int64_t{1} << std::min<std::int64_t>(failures_ - 1, 30), longestWait_) - 1;
    // An empty message leaves nextLogged_ alone, so the line stays owed to the next failure that
    // has a text.
    if (failures_ < nextLogged_ || message.empty()) return false;
    nextLogged_ = failures_ < (std::int64_t{1} << 61) ? failures_ * 2 : failures_;
    std::string line(message);
    if (failures_ > 1) line += " (" + std::to_string(failures_) + " failures in a row; the next line comes at " +
                               std::to_string(nextLogged_) + ")";
    Log::Error(tag_, line);
    return true;
}

void RepeatedFailure::Succeeded(std::string_view what) {
    if (failures_ > 0 && !what.empty())
        Log::Info(tag_, std::string(what) + " works again after " + std::to_string(failures_) + " failures in a row");
    failures_ = 0;
    nextLogged_ = 1;
    wait_ = 0;
}

}  // namespace engine
