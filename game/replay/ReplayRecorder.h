#pragma once
// Records every level run: from the frame a level scene opens, each frame's real length and
// the input applied in it, with what the run needs to be played again (the level's file hash,
// the game version, the riding options, the game clock at the start). When an attempt reaches
// the finish and has settled (the last line scored), the run is kept as the level's best score
// and best time where it beats them. While a replay plays, recording holds still; a viewer that
// hands the run back to the player continues the same recording. With the frames it keeps the
// rider's path through the current attempt (the poses a ghost follows on the next ride).
// A runtime service: the app makes it; tests that never do ride without it.
#include <optional>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Subsystem.h"
#include "game/replay/Replay.h"
#include "game/replay/RiderPose.h"
#include "game/replay/RunWatch.h"

namespace dirtline {

class ReplayRecorder : public engine::Subsystem {
public:
    // Frames after the finish before a run is judged: the last line is scored the frame after
    // both wheels are down, so a run is kept half a second on.
    static constexpr int kSettleFrames = 30;

    explicit ReplayRecorder(engine::Runtime& runtime);

    // The exact length of the frame about to run (the clock sums doubles; Time keeps floats).
    void NoteFrameLength(double seconds) { nextFrameSeconds_ = seconds; }

    bool recording() const { return recording_; }
    // The run so far (frames, result as watched now), or nothing outside a level.
    std::optional<Replay> CurrentRun() const;
    // Saves the run so far as a named file the player keeps; the path written, or empty with the reason.
    std::string SaveCurrentRun(std::string& error) const;

    // While a replay plays nothing is recorded.
    void Suspend() { suspended_ = true; }
    // Records again from the next level that opens.
    void Resume() { suspended_ = recording_ = false; }
    // Goes on recording a run that a replay has just re-simulated to its end.
    void Continue(Replay run, const RunWatch& watch);

    // Whether finished runs are kept as bests (off for command-line replays and checks).
    bool keepBests = true;
    // What the last kept run was (for messages and tests).
    std::string lastKeptMessage;

    void SceneUnloading() override;
    void SceneLoaded() override;
    void EndFrame() override;

    // The options of the riding as the store holds them now.
    static RidingSettings CurrentSettings();

private:
    void Begin();
    void KeepIfBest();
    void SamplePath();

    engine::Runtime& runtime_;
    bool recording_ = false, suspended_ = false, judged_ = false;
    double nextFrameSeconds_ = -1.0;
    Replay run_;
    RunWatch watch_;
    bool frameLimitLogged_ = false;
    // The path from level frame pathFirstFrame_ on: game seconds and the parts' poses per frame.
    RiderPose pose_;
    int pathFirstFrame_ = 0;
    std::vector<double> pathTimes_;
    std::vector<PartPose> pathPoses_;
};

}  // namespace dirtline
