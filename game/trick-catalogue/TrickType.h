#pragma once
// The kinds of trick. The value decides where a line starts a new segment: air tricks form
// one family, grinds and manuals the other.
#include <cstdint>

namespace dirtline {

enum class TrickType : std::int32_t { Air = 0, Grind = 1, Manual = 2 };

}  // namespace dirtline
