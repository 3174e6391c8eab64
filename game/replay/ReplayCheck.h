#pragma once
// Whether this game can play a replay: it must come from this version of the game (the riding
// may change between versions) and be for the level file as it is now (a changed level is a
// different track). Also the level's fingerprint and the names levels go by in replay files.
#include <cstdint>
#include <optional>
#include <string>

#include "game/replay/Replay.h"

namespace dirtline {

class ReplayCheck {
public:
    static std::string GameVersion();
    // FNV-1a of the level scene's file, or nothing (with the reason) when it cannot be read.
    static std::optional<uint64_t> LevelHash(const std::string& levelScene, std::string& error);
    // True when the replay can be played here; otherwise a message for the player naming the file.
    static bool CanPlay(const Replay& replay, const std::string& fileName, std::string& error);
    // The name a level's replay files carry: its identifier ("starter_1") for a level of the
    // catalogue, else its scene name ("test_track").
    static std::string LevelKey(const std::string& levelScene);
    // The scene of a level identifier or scene name; empty when it is neither.
    static std::string SceneOf(const std::string& levelKey);
};

}  // namespace dirtline
