#pragma once
// Where replays live in the data folder and which runs are kept: for every level the run with
// the best score and the run with the best time ("replays/<level>.best-score.replay",
// "replays/<level>.best-time.replay"), and the runs the player saves from the pause panel
// ("replays/saved-<level>-<date>.replay"). A kept file that cannot be read counts as absent,
// so a damaged best is replaced by the next finish rather than blocking it for good.
#include <ctime>
#include <optional>
#include <string>

#include "game/replay/Replay.h"

namespace dirtline {

class ReplayLibrary {
public:
    static std::string Folder();  // <data folder>/replays
    static std::string BestScorePath(const std::string& levelKey);
    static std::string BestTimePath(const std::string& levelKey);
    // The date is the local time given (seconds since 1970).
    static std::string SavedRunPath(const std::string& levelKey, std::time_t when);

    // Whether a finished run beats a kept one (none kept, or one this game cannot play, loses).
    static bool BeatsOnScore(const RunResult& run, const std::optional<Replay>& kept);
    static bool BeatsOnTime(const RunResult& run, const std::optional<Replay>& kept);

    struct Kept {
        bool bestScore = false, bestTime = false;
        std::string error;  // a write that failed
    };
    // Keeps a finished run as the level's best score and/or best time where it beats what is there.
    static Kept KeepIfBest(const Replay& run);
    // The kept best of a level that this game can play (version and level file unchanged).
    static std::optional<Replay> LoadPlayable(const std::string& path, std::string& error);
};

}  // namespace dirtline
