#pragma once
// FNV-1a over 64 bits: the fingerprint the game keeps of a file it depends on (a lightmap of
// the level file it was baked from, a replay of the level file it was ridden on), so that a
// changed file is noticed. Not a checksum against tampering, only a cheap "is this the same".
#include <cstdint>
#include <string_view>

namespace engine {

// The usual FNV-1a offset basis.
inline constexpr uint64_t kFnv1a64Basis = 14695981039346656037ull;

// The hash of bytes, starting from basis (a format that has always used another basis passes it).
uint64_t Fnv1a64(std::string_view bytes, uint64_t basis = kFnv1a64Basis);

}  // namespace engine
