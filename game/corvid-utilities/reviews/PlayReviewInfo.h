#pragma once
// The ticket a requested review flow hands back; launching the flow uses it up.
#include <cstdint>

namespace Corvidworks::Utilities {

struct PlayReviewInfo {
    int64_t ticket = 0;
};

}  // namespace Corvidworks::Utilities
