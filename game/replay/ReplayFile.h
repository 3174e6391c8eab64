#pragma once
// The replay file: a small binary header, then the frames, then a checksum. Binary because a
// run is mostly frames in which nothing changes: an idle stretch is one count, so a minute of
// riding is a few kilobytes, and frame lengths are kept as the exact doubles the clock summed.
// Each input event is kept as its input-script words (which read back as the same floats), so
// reading a replay checks every event with the script reader's own rules.
//
//   "DLREPLAY"  u16 format version
//   game version, level scene (u8 length + bytes), u64 level file hash, u8 option bits,
//   f64 start time, f64 start real time, i32 start frame count, f32 start time scale,
//   u8 finished, f64 finish time, i32 score, i32 crashes, f32 end x, u32 attempt start frame,
//   i64 recorded-at,
//   u32 frame count, then chunks until every frame is read:
//     1 f64          the length of the frames that follow
//     2 varint n     n frames with no input
//     3 varint k     one frame with k events, each a u8 length and its script words
//   the rider's path (from format version 2): u8 part count, each part's name (u8 length +
//     bytes), u32 path frame count, then per frame f32 seconds since the attempt started and,
//     per part, f32 x y z and f32 quaternion w x y z;
//   u32 FNV-1a of everything before it.
// Version 1 files (no path) are still read: they replay as before and give no ghost.
// Little-endian throughout. Every field is checked when read; anything out of place refuses the
// whole file with a message naming the file, the field and the fault.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/replay/Replay.h"

namespace dirtline {

class ReplayFile {
public:
    static constexpr char kMagic[8] = {'D', 'L', 'R', 'E', 'P', 'L', 'A', 'Y'};
    static constexpr uint16_t kFormatVersion = 2;
    static constexpr uint16_t kOldestFormatVersion = 1;
    static constexpr std::size_t kMaxBytes = std::size_t{16} << 20;
    static constexpr int kMaxFrames = 60 * 60 * 60;  // an hour at 60 frames a second
    static constexpr int kMaxEventsPerFrame = 256;
    static constexpr double kMaxFrameSeconds = 1.0;
    static constexpr int kMaxPathParts = 32;
    static constexpr int kMaxPathFrames = 60 * 60 * 5;  // five minutes of one attempt

    static std::string Encode(const Replay& replay);
    // fileName is only used in messages ("<file>: <field>: <fault>").
    static std::optional<Replay> Decode(std::string_view bytes, const std::string& fileName, std::string& error);

    // Replaces the checksum a file ends in with the one its contents give (tools that change a
    // replay's bytes on purpose, the fuzz target reaching past the checksum).
    static std::string Reseal(std::string bytes);

    static std::optional<Replay> Load(const std::string& path, std::string& error);
    // Written whole and atomically; the folder is made when missing.
    static bool Save(const std::string& path, const Replay& replay, std::string& error);
};

// The level file's fingerprint a replay keeps: 64-bit FNV-1a (engine::Fnv1a64) from the basis
// replays have always been written with, which is not FNV's usual one; it stays, so that the
// runs already recorded still match their levels.
inline constexpr uint64_t kLevelHashBasis = 1469598103934665603ull;
uint64_t LevelFileHash(std::string_view bytes);

}  // namespace dirtline
