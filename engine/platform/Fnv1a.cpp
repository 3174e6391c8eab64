/*
 * Each byte is mixed in by xor before the multiplication, which wraps modulo 2^64.
 */
#include "engine/platform/Fnv1a.h"

namespace engine {

uint64_t Fnv1a64(std::string_view bytes, uint64_t basis) {
    constexpr uint64_t kPrime = 1099511628211ull;
    uint64_t h = basis;
    for (unsigned char c : bytes) h = (h ^ c) * kPrime;
    return h;
}

}  // namespace engine
