/*
 * Carries a replay named on the command line through one run of the game. Open reads it and
 * chooses the data folder, so it comes before that folder is prepared; Start needs the scenes
 * registered and hands the replay to the ReplayPlayer service; the frame loop asks done, and
 * Verdict compares the outcome with the stored result. SaveRun stands apart: it writes the
 * recorder's current run, whether or not a replay was played.
 */
#include "app/ReplayRun.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "game/replay/ReplayCheck.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayPlayer.h"
#include "game/replay/ReplayRecorder.h"
#include "game/savedata/GameData.h"

namespace dirtline {

namespace {
std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f s", s);
    return buf;
}

// For reading only: values are rounded to three decimals, so 12.3401 and 12.3404 both show as
// 12.340. Verdict compares the results themselves, and two that print alike can still differ.
std::string Describe(const RunResult& r) {
    char end[32];
    std::snprintf(end, sizeof end, "%.3f", static_cast<double>(r.endX));
    return std::string(r.finished ? "finished" : "not finished") + ", time " + Seconds(r.time) + ", score " +
           std::to_string(r.score) + ", " + std::to_string(r.crashes) + " crashes, ending at x " + end;
}
}  // namespace

// An empty return has two meanings: with exitCode unset no replay was asked for and the game
// starts as usual; with it set the replay was refused and the caller must stop.
std::optional<ReplayRun> ReplayRun::Open(const LaunchOptions& o, std::optional<int>& exitCode) {
    if (o.replayFile.empty() && o.verifyReplayFile.empty()) return std::nullopt;
    ReplayRun run;
    run.verify_ = !o.verifyReplayFile.empty();
    // A file that will not load counts as a failed verification, status 1; options that contradict
    // each other give 2 in either mode.
    const int refused = run.verify_ ? 1 : 2;
    if (!o.replayFile.empty() && run.verify_) {
        std::cerr << "dirtline: --replay and --verify-replay cannot be given together\n";
        exitCode = 2;
        return std::nullopt;
    }
    if (!o.inputFile.empty() || !o.level.empty() || !o.levelFile.empty() || !o.scene.empty()) {
        std::cerr << "dirtline: a replay brings its own level and input: leave out --input, --level, --level-file and --scene\n";
        exitCode = 2;
        return std::nullopt;
    }
    run.file_ = run.verify_ ? o.verifyReplayFile : o.replayFile;
    std::string error;
    auto replay = ReplayFile::Load(run.file_, error);
    if (!replay) {
        std::cerr << "dirtline: replay refused: " << error << "\n";
        exitCode = refused;
        return std::nullopt;
    }
    run.replay_ = std::make_shared<Replay>(std::move(*replay));
    run.dataDir_ = o.dataDir;
    // Verification gets a fresh folder even when --data-dir is given; plain playback gets one only
    // when none is named.
    if (run.verify_ || run.dataDir_.empty()) {
        static int made = 0;
        // The process id keeps games running side by side apart, and the counter separates several
        // replays opened by one process. Anything left under the same name by an earlier process
        // is removed first.
        const auto folder = std::filesystem::temp_directory_path() /
                            ("dirtline-replay-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        run.scratch_ = run.dataDir_ = folder.string();
        // A folder of its own holds no progress: the store starts as a new game's would.
        GameData::Main() = GameData{};
    }
    return run;
}

ReplayRun::ReplayRun(ReplayRun&& other) noexcept
    : replay_(std::move(other.replay_)),
      file_(std::move(other.file_)),
      dataDir_(std::move(other.dataDir_)),
      scratch_(std::move(other.scratch_)),
      verify_(other.verify_) {
    // A moved-from string may keep its text. Without this the destructor of the emptied object
    // could delete the folder its new owner is using.
    other.scratch_.clear();
}

// RunGame declares the replay before its background writer, so this runs after the writer has gone
// and queued writes have landed. Keep that order.
ReplayRun::~ReplayRun() {
    if (scratch_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(scratch_, ec);
}

bool ReplayRun::Start(engine::Runtime& runtime, bool headless) {
    std::string error;
    if (!ReplayCheck::CanPlay(*replay_, file_, error)) {
        std::cerr << "dirtline: replay refused: " << error << "\n";
        return false;
    }
    if (!runtime.HasScene(replay_->levelScene)) {
        std::cerr << "dirtline: replay refused: " << file_ << ": there is no level \"" << replay_->levelScene
                  << "\" in this game\n";
        return false;
    }
    runtime.Service<ReplayRecorder>().keepBests = false;
    auto& player = runtime.Service<ReplayPlayer>();
    // Verifying counts as headless even without --headless, matching the fixed-step loop RunGame
    // picks for it and letting done stop at the last frame.
    player.headless = headless || verify_;
    player.Play(replay_, ReplayPlayer::After::Stop);
    return true;
}

// In a window, reaching the end is not enough: the run goes on until the player is no longer
// active. A missing player counts as done, so the loop cannot wait for it forever.
bool ReplayRun::done(const engine::Runtime& runtime) const {
    const auto* player = runtime.FindService<ReplayPlayer>();
    return !player || !player->active() || (player->headless && player->atEnd());
}

int ReplayRun::Verdict(const engine::Runtime& runtime) const {
    const auto* player = runtime.FindService<ReplayPlayer>();
    // Matching results alone do not pass: the player must also have gone through as many frames as
    // the replay holds.
    const bool complete = player && player->atEnd() && player->frame() == replay_->frames.size();
    const RunResult again = player ? player->watch().result() : RunResult{};
    const RunResult& stored = replay_->result;
    // Times are sums of the same frame lengths in the same order: equal to the last bit when
    // the run is reproduced.
    if (complete && again == stored) {
        std::cout << "replay verified: " << file_ << " (" << replay_->levelScene << ", " << replay_->frames.size()
                  << " frames): " << Describe(stored) << "\n";
        return 0;
    }
    std::cout << "replay NOT reproduced: " << file_ << " (" << replay_->levelScene << "): stored " << Describe(stored)
              << "; re-simulated " << (complete ? Describe(again) : std::string("the level was left before the last frame"))
              << "\n";
    return 1;
}

// Has to be called before the runtime shuts down, as it asks the recorder service for the run.
// With no recorder or no current run nothing is written, and RunGame turns the false into status 1
// unless the run had already failed.
bool ReplayRun::SaveRun(engine::Runtime& runtime, const std::string& path) {
    auto* recorder = runtime.FindService<ReplayRecorder>();
    auto run = recorder ? recorder->CurrentRun() : std::nullopt;
    if (!run) {
        std::cerr << "dirtline: no replay written to " << path << ": the run was not in a level of the game's\n";
        return false;
    }
    std::string error;
    if (!ReplayFile::Save(path, *run, error)) {
        std::cerr << "dirtline: cannot write the replay: " << error << "\n";
        return false;
    }
    return true;
}

}  // namespace dirtline
