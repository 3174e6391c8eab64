#pragma once
// The command line's replays: --replay FILE plays one, --verify-replay FILE re-simulates one
// headless and checks its stored result, --save-replay FILE writes the run's replay at the end.
// Replays from the command line play in a data folder of their own (made for the run and
// removed after it, unless --data-dir names one), so watching or checking a run never
// changes the player's progress.
#include <memory>
#include <optional>
#include <string>

#include "app/LaunchOptions.h"
#include "engine/core/Runtime.h"
#include "game/replay/Replay.h"

namespace dirtline {

class ReplayRun {
public:
    // Reads and checks the replay the options name (if any). On refusal prints the message and
    // sets exitCode (2 for --replay, 1 for --verify-replay: that run is not reproduced).
    static std::optional<ReplayRun> Open(const LaunchOptions& options, std::optional<int>& exitCode);
    ~ReplayRun();
    ReplayRun(ReplayRun&&) noexcept;
    ReplayRun& operator=(ReplayRun&&) = delete;

    bool verify() const { return verify_; }
    const Replay& replay() const { return *replay_; }
    const std::string& dataDir() const { return dataDir_; }
    // After the game's scenes are registered and the level prepared: checks the replay against
    // this game (version, level file) and opens its level. False (message printed) when refused.
    bool Start(engine::Runtime& runtime, bool headless);
    bool done(const engine::Runtime& runtime) const;
    // --verify-replay's verdict, printed; the exit status.
    int Verdict(const engine::Runtime& runtime) const;

    // --save-replay: the level run's replay written whole; false with the message printed.
    static bool SaveRun(engine::Runtime& runtime, const std::string& path);

private:
    ReplayRun() = default;
    std::shared_ptr<Replay> replay_;
    std::string file_, dataDir_, scratch_;
    bool verify_ = false;
};

}  // namespace dirtline
