/*
 * Plays a recorded run by feeding its frames to the runtime in place of live ones. Drive is the
 * way in: it starts a pending replay, passes on live input, then leaves, seeks or plays, in that
 * order of precedence. Frames are run one at a time by RunFrame, and next_ is the index of the one
 * due. Nothing can run backwards, so going back means Restart and a fast-forward. Play saves the
 * state outside the replay and Finish puts it back.
 */
#include "game/replay/ReplayPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/render/GlRenderer.h"
#include "game/progression/GameManager.h"
#include "game/replay/ReplayRecorder.h"
#include "game/savedata/GameData.h"
#include "game/savedata/StorageKeys.h"

namespace dirtline {

namespace {
// A window frame at 4x runs four replay frames; more than this after a stall is dropped.
constexpr int kMostFramesPerDrive = 16;

// Compares "is 1" with the wanted state and writes only on a difference, so a flag that already
// reads right is not touched.
void SetFlag(const char* key, bool on) {
    GameData& data = GameData::Main();
    if ((data.GetInt(key) == 1) != on) data.SetInt(key, on ? 1 : 0);
}
}  // namespace

ReplayPlayer::ReplayPlayer(engine::Runtime& runtime) : runtime_(runtime) {}

ReplayPlayer::~ReplayPlayer() {
    // The input system was handed a bare pointer to source_, which dies with this object, so it is
    // taken back first.
    if (auto* input = runtime_.FindService<engine::InputSystem>(); input && replay_) input->SetPlayback(nullptr);
}

// Only notes the request, and the next Drive acts on it. A second call before then replaces the
// first.
void ReplayPlayer::PlaySoon(std::shared_ptr<const Replay> replay, After after, int fromFrame) {
    pending_ = std::move(replay);
    pendingAfter_ = after;
    pendingFrom_ = fromFrame;
}

void ReplayPlayer::Play(std::shared_ptr<const Replay> replay, After after, int fromFrame) {
    if (!replay) return;
    // Taken only when no replay is running. Starting one replay over another would otherwise save
    // the first one's options as the player's own.
    if (!replay_) {
        savedData_ = GameData::Main().IntValues;
        savedStartDetails_ = GameManager::Instance && GameManager::Instance->shouldDisplayInfoAtStart;
        savedPaused_ = GameManager::Instance && GameManager::Instance->isPaused;
    }
    // Comes before Restart, whose level load would otherwise make the recorder begin a new
    // recording of the replay.
    if (auto* recorder = runtime_.FindService<ReplayRecorder>()) recorder->Suspend();
    replay_ = std::move(replay);
    after_ = after;
    source_ = std::make_unique<ReplayInputSource>(replay_);
    playing = true;
    leaving_ = false;
    seekTarget_.reset();
    Restart();
    if (fromFrame > 0) FastForwardTo(static_cast<size_t>(fromFrame));
}

void ReplayPlayer::Restart() {
    const Replay& r = *replay_;
    // The options the run was ridden with, as its components will read them when the level opens.
    SetFlag(StorageKeys::glitchModeEnabled, r.settings.glitchMode);
    SetFlag(StorageKeys::advancedGrindsEnabled, r.settings.advancedGrinds);
    SetFlag(StorageKeys::boostRacerUnlock, r.settings.boostRacer);
    SetFlag(StorageKeys::oppoSpinUnlocked, r.settings.oppoSpin);
    // The long-lived manager as a level finds it when it opens.
    if (GameManager* gm = GameManager::Instance) {
        gm->shouldDisplayInfoAtStart = r.settings.startDetails;
        gm->isPaused = r.settings.startPaused;
        gm->messageQueue.clear();
        gm->tutorialDisplayInProgress = false;
    }
    // The game clock as it stood when the run's level opened.
    engine::Time::timeExact = r.startTime;
    engine::Time::time = static_cast<float>(r.startTime);
    engine::Time::realtimeExact = r.startRealtime;
    engine::Time::realtimeSinceStartup = engine::Time::unscaledTime = static_cast<float>(r.startRealtime);
    engine::Time::frameCount = r.startFrameCount;
    engine::Time::timeScale = r.startTimeScale;
    auto& input = runtime_.Service<engine::InputSystem>();
    input.SetPlayback(source_.get());
    input.ForgetHeld();
    // The options, manager, clock and playback input must all be set by now, because the level
    // reads them as it opens.
    runtime_.LoadSceneNow(r.levelScene);
    // The recorder also restarts the fixed steps once the level is loaded; the same order here
    // makes both runs step alike.
    runtime_.RestartFixedStepClock();
    next_ = 0;
    budget_ = 0.0;
    watch_.Clear();
    if (onLevelOpened) onLevelOpened(runtime_);
}

// Needs next_ to be below the frame count, which each caller checks. Jumping next_ to the end when
// the scene changes makes atEnd() true and also stops a fast-forward that is under way.
void ReplayPlayer::RunFrame() {
    const double length = replay_->frames[next_].seconds;
    source_->SetFrame(next_);
    runtime_.Frame(length);
    watch_.AfterFrame(runtime_, static_cast<int>(next_));
    ++next_;
    // A run ends where its level was left (a panel button that changes scene).
    if (runtime_.activeSceneName() != replay_->levelScene) next_ = replay_->frames.size();
}

void ReplayPlayer::Quiet(bool on) {
    // Without this guard a second Quiet(true) would save the muted volume 0 as the one to restore.
    if (on == quiet_) return;
    quiet_ = on;
    if (on) {
        savedVolume_ = engine::AudioListener::volume;
        engine::AudioListener::volume = 0.0f;
    } else {
        engine::AudioListener::volume = savedVolume_;
    }
    if (auto* renderer = runtime_.FindService<engine::GlRenderer>()) {
        if (on)
            runtime_.RemoveSubsystem(renderer);
        else
            runtime_.AddSubsystem(renderer);
    }
}

void ReplayPlayer::FastForwardTo(size_t index) {
    // Only goes forward: an index at or below next_ runs nothing, so a caller that wants an
    // earlier frame calls Restart first.
    index = std::min(index, replay_->frames.size());
    Quiet(true);
    while (next_ < index) RunFrame();
    Quiet(false);
}

double ReplayPlayer::seconds() const { return replay_ ? replay_->SecondsBefore(next_) : 0.0; }

void ReplayPlayer::SetSpeed(float s) { speed = std::clamp(s, kMinSpeed, kMaxSpeed); }

void ReplayPlayer::SeekTo(double target) {
    if (!replay_) return;
    // The first frame that starts at or after the target.
    double at = 0.0;
    // With frames of 0.02 s and a target of 0.05, the starts go 0, 0.02, 0.04, 0.06 and the index
    // is 3. The 1e-9 keeps rounding in the sum from skipping a frame that starts on the target. A
    // target past the end gives the frame count, a negative one gives 0.
    size_t index = 0;
    while (index < replay_->frames.size() && at + 1e-9 < target) at += replay_->frames[index++].seconds;
    seekTarget_ = index;
}

void ReplayPlayer::Leave() { leaving_ = true; }

void ReplayPlayer::Finish() {
    auto* input = runtime_.FindService<engine::InputSystem>();
    auto* recorder = runtime_.FindService<ReplayRecorder>();
    // A share of its own keeps the run alive past replay_.reset(), for Continue below.
    std::shared_ptr<const Replay> run = replay_;
    const After after = after_;
    if (after == After::ReturnToRun) {
        // Back to the moment the player left: every frame of the run, silently.
        FastForwardTo(run->frames.size());
    }
    // Comes after the re-simulation, which still needs the recorded input, and before source_ is
    // destroyed.
    if (input) input->SetPlayback(nullptr);
    // What the replay changed in the store goes back as it was; a save made meanwhile is redone.
    GameData& data = GameData::Main();
    bool changed = false;
    for (const auto& [key, value] : savedData_)
        if (data.GetInt(key, value) != value) {
            data.SetInt(key, value);
            changed = true;
        }
    if (changed) GameData::Save();
    if (GameManager* gm = GameManager::Instance) {
        gm->shouldDisplayInfoAtStart = savedStartDetails_;
        // A run handed back keeps the pause state and time scale its last frame left, so the
        // player returns to the same moment.
        if (after != After::ReturnToRun) gm->isPaused = savedPaused_;
    }
    if (after != After::ReturnToRun) engine::Time::timeScale = 1.0f;
    replay_.reset();
    source_.reset();
    leaving_ = false;
    if (after == After::ReturnToRun && recorder)
        recorder->Continue(*run, watch_);
    else if (recorder)
        recorder->Resume();
    if (after == After::Stop) runtime_.Quit();
    if (after == After::ReturnToMenu && GameManager::Instance) {
        GameManager::Instance->levelToLoad = "New Level Select";
        runtime_.LoadSceneNow("Loading Scene");
    }
    if (onLeft) onLeft();
}

void ReplayPlayer::Drive(double realSeconds) {
    if (pending_) {
        // Emptied before Play, so the request runs once. This call then returns without running a
        // timed frame.
        auto replay = std::move(pending_);
        pending_.reset();
        Play(std::move(replay), pendingAfter_, pendingFrom_);
        return;
    }
    if (!replay_) {
        runtime_.Frame(realSeconds);
        return;
    }
    // Polled before the checks below, so a Leave or SeekTo made by the listener takes effect in
    // this same call, even while paused.
    if (auto* input = runtime_.FindService<engine::InputSystem>()) {
        std::vector<engine::InputEvent> live;
        input->PollLive(static_cast<float>(realSeconds), live);
        if (onLiveInput && !live.empty()) onLiveInput(live);
    }
    if (leaving_) {
        Finish();
        return;
    }
    if (seekTarget_) {
        const size_t target = *seekTarget_;
        seekTarget_.reset();
        // From frame 300, a seek to 500 runs 200 more frames, while a seek to 200 opens the level
        // again and runs 200 from the start.
        if (target < next_) Restart();
        FastForwardTo(target);
        budget_ = 0.0;
        // The frames of the seek were not drawn, so the picture it landed on is drawn here.
        if (auto* renderer = runtime_.FindService<engine::GlRenderer>()) renderer->Render();
        return;
    }
    if (headless) {
        if (!atEnd()) RunFrame();
        return;
    }
    if (onDriven) onDriven();
    int ran = 0;
    if (playing && !atEnd()) {
        // Real time is saved up until it pays for the next recorded frame. At speed 0.25, calls of
        // 0.016 s add 0.004 each, so a frame of 0.016 s runs on every fourth call; the 1e-9 covers
        // rounding.
        budget_ += realSeconds * speed;
        while (!atEnd() && ran < kMostFramesPerDrive && budget_ + 1e-9 >= replay_->frames[next_].seconds) {
            budget_ -= replay_->frames[next_].seconds;
            RunFrame();
            ++ran;
        }
        if (ran == kMostFramesPerDrive) budget_ = 0.0;
    }
    if (atEnd()) budget_ = 0.0;
    // Nothing ran (paused, slow, at the end): the still picture is drawn again for the controls.
    if (ran == 0)
        if (auto* renderer = runtime_.FindService<engine::GlRenderer>()) renderer->Render();
}

void DriveFrame(engine::Runtime& runtime, double realSeconds) {
    if (auto* player = runtime.FindService<ReplayPlayer>(); player && player->active()) {
        player->Drive(realSeconds);
        return;
    }
    // Noted before the frame runs, because the recorder picks the length up in its EndFrame.
    if (auto* recorder = runtime.FindService<ReplayRecorder>()) recorder->NoteFrameLength(realSeconds);
    runtime.Frame(realSeconds);
}

}  // namespace dirtline
