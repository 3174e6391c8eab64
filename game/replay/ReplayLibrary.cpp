/*
 * Names the replay files and decides which of them a new run replaces. KeepIfBest turns the run's
 * scene into a level key, loads each kept best through LoadPlayable, compares, and writes the run
 * over what it beats. No state is held between calls, so the files are the only record of what is
 * best.
 */
#include "game/replay/ReplayLibrary.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "game/replay/ReplayCheck.h"
#include "game/replay/ReplayFile.h"

namespace dirtline {

std::string ReplayLibrary::Folder() {
    return (std::filesystem::path(engine::Application::persistentDataPath) / "replays").string();
}

std::string ReplayLibrary::BestScorePath(const std::string& levelKey) {
    return (std::filesystem::path(Folder()) / (levelKey + ".best-score.replay")).string();
}

std::string ReplayLibrary::BestTimePath(const std::string& levelKey) {
    return (std::filesystem::path(Folder()) / (levelKey + ".best-time.replay")).string();
}

std::string ReplayLibrary::SavedRunPath(const std::string& levelKey, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = "saved-" + levelKey + "-" + stamp;
    std::filesystem::path path = std::filesystem::path(Folder()) / (base + ".replay");
    // Two saves in one second keep both.
    for (int n = 2; std::filesystem::exists(path) && n < 1000; ++n)
        path = std::filesystem::path(Folder()) / (base + "-" + std::to_string(n) + ".replay");
    return path.string();
}

bool ReplayLibrary::BeatsOnScore(const RunResult& run, const std::optional<Replay>& kept) {
    if (!run.finished) return false;
    if (!kept || !kept->result.finished) return true;
    // Strictly greater, so an equal score leaves the earlier run in place.
    return run.score > kept->result.score;
}

bool ReplayLibrary::BeatsOnTime(const RunResult& run, const std::optional<Replay>& kept) {
    if (!run.finished) return false;
    if (!kept || !kept->result.finished) return true;
    return run.time < kept->result.time;
}

std::optional<Replay> ReplayLibrary::LoadPlayable(const std::string& path, std::string& error) {
    auto replay = ReplayFile::Load(path, error);
    // A replay that loads but cannot be played becomes nullopt, which BeatsOnScore and BeatsOnTime
    // treat as nothing kept.
    if (replay && !ReplayCheck::CanPlay(*replay, path, error)) return std::nullopt;
    return replay;
}

ReplayLibrary::Kept ReplayLibrary::KeepIfBest(const Replay& run) {
    Kept kept;
    const std::string key = ReplayCheck::LevelKey(run.levelScene);
    std::string ignored;
    const std::string scorePath = BestScorePath(key), timePath = BestTimePath(key);
    // The two bests are judged apart, so one run may write both files. Load errors are dropped
    // because a level's first finish has no file to read.
    if (BeatsOnScore(run.result, LoadPlayable(scorePath, ignored))) {
        kept.bestScore = ReplayFile::Save(scorePath, run, kept.error);
    }
    if (BeatsOnTime(run.result, LoadPlayable(timePath, ignored))) {
        // A string of its own, so a time that saves well does not hide a score that failed to.
        std::string error;
        kept.bestTime = ReplayFile::Save(timePath, run, error);
        if (!error.empty()) kept.error = error;
    }
    return kept;
}

}  // namespace dirtline
