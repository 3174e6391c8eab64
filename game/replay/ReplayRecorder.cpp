/*
 * Builds up a Replay while a level is ridden and hands out copies of it. SceneLoaded calls Begin,
 * which takes down the level's hash, the options and the clock. From then on EndFrame adds the
 * frame, updates the watch and samples the rider's path, in that order, because each step uses the
 * one before. Once a finish has settled, KeepIfBest passes a CurrentRun copy to the library. A
 * replay player suspends the recording and ends that with Continue or Resume.
 */
#include "game/replay/ReplayRecorder.h"

#include <algorithm>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "game/progression/GameManager.h"
#include "game/replay/ReplayCheck.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayLibrary.h"
#include "game/riding/bikeState.h"
#include "game/savedata/GameData.h"
#include "game/savedata/StorageKeys.h"

namespace dirtline {

ReplayRecorder::ReplayRecorder(engine::Runtime& runtime) : runtime_(runtime) {}

RidingSettings ReplayRecorder::CurrentSettings() {
    GameData& data = GameData::Main();
    RidingSettings s;
    s.glitchMode = data.GetInt(StorageKeys::glitchModeEnabled) == 1;
    s.advancedGrinds = data.GetInt(StorageKeys::advancedGrindsEnabled) == 1;
    s.boostRacer = data.GetInt(StorageKeys::boostRacerUnlock) == 1;
    s.oppoSpin = data.GetInt(StorageKeys::oppoSpinUnlocked) == 1;
    // Without a manager both start options read as false.
    s.startDetails = GameManager::Instance && GameManager::Instance->shouldDisplayInfoAtStart;
    s.startPaused = GameManager::Instance && GameManager::Instance->isPaused;
    return s;
}

void ReplayRecorder::SceneUnloading() { recording_ = false; }

void ReplayRecorder::SceneLoaded() {
    recording_ = false;
    if (suspended_) return;
    Begin();
}

// Every early return leaves recording_ false, as SceneLoaded has just set it, so CurrentRun gives
// nothing for such a scene.
void ReplayRecorder::Begin() {
    const std::string scene = runtime_.activeSceneName();
    // Levels only: the tutorials teach, and menus have no run.
    if (scene.rfind("tutorial_", 0) == 0) return;
    engine::GameObject* player = runtime_.Find("2. Player");
    if (!player || !player->GetComponent<bikeState>()) return;
    std::string error;
    auto hash = ReplayCheck::LevelHash(scene, error);
    if (!hash) return;  // a level built from no file of the game's (tests) has nothing to replay against
    run_ = Replay{};
    run_.gameVersion = ReplayCheck::GameVersion();
    run_.levelScene = scene;
    run_.levelHash = *hash;
    // The settings are read before the level's first frame, as its components will read them.
    run_.settings = CurrentSettings();
    // Read while the clock still stands where the level opened; ReplayPlayer::Restart writes these
    // four values back.
    run_.startTime = engine::Time::timeExact;
    run_.startRealtime = engine::Time::realtimeExact;
    run_.startFrameCount = engine::Time::frameCount;
    run_.startTimeScale = engine::Time::timeScale;
    // The fixed steps start over with the level, so a replay's steps fall as the run's did.
    runtime_.RestartFixedStepClock();
    watch_.Clear();
    recording_ = true;
    judged_ = false;
    frameLimitLogged_ = false;
    pose_.Bind(player);
    pathFirstFrame_ = 0;
    pathTimes_.clear();
    pathPoses_.clear();
}

void ReplayRecorder::Continue(Replay run, const RunWatch& watch) {
    suspended_ = false;
    run_ = std::move(run);
    watch_ = watch;
    // A finish that had already settled in the watched run is not judged again. One that was, say,
    // 10 frames old is judged by EndFrame when it reaches 30.
    judged_ = watch_.finished() && watch_.framesSinceFinish() >= kSettleFrames;
    recording_ = true;
    // The path goes on from where the watched run's left off (it starts at that run's attempt).
    pathTimes_.clear();
    pathPoses_.clear();
    pathFirstFrame_ = run_.attemptStartFrame;
    // The stored poses are used only if their part names match the ones this game samples and the
    // player can be bound. Otherwise pose_ is cleared and SamplePath adds nothing until a level
    // binds it again.
    if (run_.path.parts == RiderPose::PartNames() && pose_.Bind(runtime_.Find("2. Player"))) {
        pathTimes_.assign(run_.path.times.begin(), run_.path.times.end());
        pathPoses_ = std::move(run_.path.poses);
        // Poses lie flat, one group of parts per frame, so 100 times with 12 parts need 1200
        // poses. The erase and copy steps elsewhere count on that.
        pathPoses_.resize(pathTimes_.size() * RiderPose::PartNames().size());
    } else {
        pose_.Clear();
    }
    // CurrentRun copies run_ and appends the path times to it, so a path left in here would appear
    // twice.
    run_.path = RiderPath{};
}

void ReplayRecorder::SamplePath() {
    // Only the current attempt is kept: a restart drops the path before it.
    const int attempt = watch_.attemptStartFrame();
    const size_t parts = RiderPose::PartNames().size();
    if (attempt > pathFirstFrame_) {
        // With 400 samples from frame 0 and a new attempt at frame 390, 390 are dropped and 10
        // stay. The min covers a path that stopped before the new attempt began.
        const size_t drop = std::min(pathTimes_.size(), static_cast<size_t>(attempt - pathFirstFrame_));
        pathTimes_.erase(pathTimes_.begin(), pathTimes_.begin() + static_cast<std::ptrdiff_t>(drop));
        pathPoses_.erase(pathPoses_.begin(), pathPoses_.begin() + static_cast<std::ptrdiff_t>(drop * parts));
        pathFirstFrame_ = attempt;
    }
    // EndFrame has already added the current frame, so the list is not empty and its last index is
    // this frame.
    const size_t frameIndex = run_.frames.size() - 1;
    // A path that lost a frame (its parts gone, or longer than a replay keeps) stops there.
    if (!pose_.bound() || pathTimes_.size() >= static_cast<size_t>(ReplayFile::kMaxPathFrames) ||
        frameIndex != static_cast<size_t>(pathFirstFrame_) + pathTimes_.size())
        return;
    pathTimes_.push_back(engine::Time::timeExact);
    pose_.Sample(pathPoses_);
}

void ReplayRecorder::EndFrame() {
    // Below zero means no length was noted, and the engine's own delta is used. The noted value is
    // cleared before the early return, so one from an unrecorded frame cannot pass to a later one.
    const double seconds = nextFrameSeconds_ >= 0.0 ? nextFrameSeconds_ : engine::Time::unscaledDeltaTime;
    nextFrameSeconds_ = -1.0;
    if (!recording_ || suspended_) return;
    // At the limit recording_ stays true, so the frames held can still be saved, but the watch no
    // longer advances and a later finish is not judged.
    if (run_.frames.size() >= static_cast<size_t>(ReplayFile::kMaxFrames)) {
        if (!frameLimitLogged_) engine::Log::Warning("Replay", "the run is longer than a replay holds; its recording stops here");
        frameLimitLogged_ = true;
        return;
    }
    ReplayFrame frame;
    frame.seconds = seconds;
    if (auto* input = runtime_.FindService<engine::InputSystem>()) frame.events = input->applied();
    run_.frames.push_back(std::move(frame));
    watch_.AfterFrame(runtime_, static_cast<int>(run_.frames.size()) - 1);
    SamplePath();
    // An attempt begun after a finish makes the watch unfinished again, which opens the way for
    // its own finish to be judged.
    if (!watch_.finished()) judged_ = false;
    if (watch_.finished() && watch_.framesSinceFinish() >= kSettleFrames && !judged_) {
        judged_ = true;
        KeepIfBest();
    }
}

std::optional<Replay> ReplayRecorder::CurrentRun() const {
    if (!recording_) return std::nullopt;
    Replay r = run_;
    r.result = watch_.result();
    r.attemptStartFrame = watch_.attemptStartFrame();
    r.recordedAt = static_cast<int64_t>(std::time(nullptr));
    const size_t parts = RiderPose::PartNames().size();
    // The attempt's place within the sampled path. Outside the samples, the run is returned
    // without a path and can still be replayed from its frames.
    const int first = r.attemptStartFrame - pathFirstFrame_;
    if (first >= 0 && static_cast<size_t>(first) < pathTimes_.size()) {
        r.path.parts = RiderPose::PartNames();
        // Times are stored from the attempt's first sample, so 12.5 and 12.52 become 0 and 0.02.
        const double start = pathTimes_[static_cast<size_t>(first)];
        for (size_t i = static_cast<size_t>(first); i < pathTimes_.size(); ++i)
            r.path.times.push_back(static_cast<float>(pathTimes_[i] - start));
        r.path.poses.assign(pathPoses_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(first) * parts),
                            pathPoses_.end());
    }
    return r;
}

void ReplayRecorder::KeepIfBest() {
    // Runs with glitch mode or advanced grinds count for no high score, and so for no best.
    if (!keepBests || run_.settings.glitchMode || run_.settings.advancedGrinds) return;
    auto run = CurrentRun();
    if (!run) return;
    ReplayLibrary::Kept kept = ReplayLibrary::KeepIfBest(*run);
    if (!kept.error.empty()) engine::Log::Error("Replay", "cannot keep the run: " + kept.error);
    // Becomes empty when the run beat neither best; a run turned away above leaves the earlier
    // message standing.
    lastKeptMessage = kept.bestScore && kept.bestTime ? "best score and best time"
                      : kept.bestScore                ? "best score"
                      : kept.bestTime                 ? "best time"
                                                      : "";
}

std::string ReplayRecorder::SaveCurrentRun(std::string& error) const {
    auto run = CurrentRun();
    if (!run) {
        error = "no level run is being recorded";
        return {};
    }
    // The file name is made from the run's own recordedAt, so the name and the time stored inside
    // agree.
    const std::string path =
        ReplayLibrary::SavedRunPath(ReplayCheck::LevelKey(run->levelScene), static_cast<std::time_t>(run->recordedAt));
    if (!ReplayFile::Save(path, *run, error)) return {};
    return path;
}

}  // namespace dirtline
