/*
 * Decides whether a replay may be ridden on this build and translates between the names a level
 * goes by. CanPlay compares the recorded game version with GameVersion, then hashes the level file
 * through LevelHash and compares that with the hash the replay carries, stopping at the first
 * mismatch with a message. LevelKey and SceneOf look the catalogue up in opposite directions.
 */
#include "game/replay/ReplayCheck.h"

#include <cstdio>

#include "engine/platform/FileIO.h"
#include "game/progression/LevelCatalogue.h"
#include "game/replay/ReplayFile.h"
#include "game/scenes/LevelFile.h"

namespace dirtline {

namespace {
// Level files are far smaller; anything larger is not one.
constexpr std::size_t kMaxLevelBytes = std::size_t{16} << 20;

std::string Hex(uint64_t v) {
    // A 64-bit value takes at most 16 hex digits and a terminator, 17 bytes; the zero padding
    // keeps both hashes in a message equally long.
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}
}  // namespace

std::string ReplayCheck::GameVersion() { return DIRTLINE_GAME_VERSION; }

std::optional<uint64_t> ReplayCheck::LevelHash(const std::string& levelScene, std::string& error) {
    const std::string path = LevelFilePath(levelScene);
    std::string why;
    auto bytes = engine::FileIO::ReadWholeFile(path, kMaxLevelBytes, &why);
    if (!bytes) {
        error = why.empty() ? path + ": cannot be read" : why;
        return std::nullopt;
    }
    return LevelFileHash(*bytes);
}

bool ReplayCheck::CanPlay(const Replay& replay, const std::string& fileName, std::string& error) {
    // The version is compared first, so a run from another version is refused without reading its
    // level file.
    if (replay.gameVersion != GameVersion()) {
        error = fileName + ": recorded with dirtline " + replay.gameVersion + ", and this is dirtline " + GameVersion() +
                "; runs from another version may ride differently, so it is not played";
        return false;
    }
    std::string why;
    auto hash = LevelHash(replay.levelScene, why);
    if (!hash) {
        error = fileName + ": its level \"" + replay.levelScene + "\" cannot be opened: " + why;
        return false;
    }
    if (*hash != replay.levelHash) {
        error = fileName + ": the level \"" + replay.levelScene + "\" has changed since this run was recorded (file " +
                LevelFilePath(replay.levelScene) + " is " + Hex(*hash) + ", the run was on " + Hex(replay.levelHash) +
                "), so it is not played";
        return false;
    }
    return true;
}

std::string ReplayCheck::LevelKey(const std::string& levelScene) {
    for (const LevelCatalogue::Level& level : LevelCatalogue::Levels())
        if (levelScene == level.sceneName) return level.identifier;
    return levelScene;
}

std::string ReplayCheck::SceneOf(const std::string& levelKey) {
    for (const LevelCatalogue::Level& level : LevelCatalogue::Levels())
        if (levelKey == level.identifier || levelKey == level.sceneName) return level.sceneName;
    // A level outside the catalogue has no identifier, so its key counts as a scene name only if
    // such a level file exists.
    return engine::FileIO::Exists(LevelFilePath(levelKey)) ? levelKey : std::string();
}

}  // namespace dirtline
