#pragma once
// Plays a replay in the running game. It takes over the frames: the game sees the replay's
// input, frame by frame with each frame's recorded length, and the player's own input is kept
// aside for whoever watches (the viewer's keys and buttons). Playing from the start puts the
// game clock back where the run began, applies the run's riding options and opens the level
// afresh, so the run plays out as it was ridden. Seeking re-simulates from the start, silent
// and undrawn, to the frame asked for.
//
// The app's frame loop hands every frame to Drive (through DriveFrame) instead of running it.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Subsystem.h"
#include "game/replay/Replay.h"
#include "game/replay/ReplayInputSource.h"
#include "game/replay/RunWatch.h"

namespace dirtline {

class ReplayPlayer : public engine::Subsystem {
public:
    static constexpr float kMinSpeed = 0.25f, kMaxSpeed = 4.0f;

    // What follows the replay when the watcher leaves it.
    enum class After {
        Stop,          // the game quits (a replay from the command line)
        ReturnToRun,   // the run watched is re-simulated to its end and handed back to the player
        ReturnToMenu,  // the level list (a best run watched from the menus)
    };

    explicit ReplayPlayer(engine::Runtime& runtime);
    ~ReplayPlayer() override;

    // Starts a replay from its first frame (outside a frame only: it opens the level at once).
    // fromFrame > 0 fast-forwards there silently first.
    void Play(std::shared_ptr<const Replay> replay, After after, int fromFrame = 0);
    // Asked from inside a frame (a button): the replay starts before the next frame.
    void PlaySoon(std::shared_ptr<const Replay> replay, After after, int fromFrame = 0);
    bool active() const { return replay_ != nullptr || pending_ != nullptr; }
    // Every frame of the replay has run.
    bool atEnd() const { return replay_ && next_ >= replay_->frames.size(); }

    // Runs what is due for one frame of the app: headless, exactly the next replay frame;
    // in a window, as many replay frames as realSeconds covers at the chosen speed.
    void Drive(double realSeconds);
    bool headless = false;

    // The viewer's controls.
    bool playing = true;
    float speed = 1.0f;
    void SetSpeed(float s);
    void SeekTo(double seconds);  // done before the next frame
    void Leave();                 // done before the next frame
    size_t frame() const { return next_; }
    size_t frameCount() const { return replay_ ? replay_->frames.size() : 0; }
    double seconds() const;
    double duration() const { return replay_ ? replay_->Duration() : 0.0; }
    const Replay* replay() const { return replay_.get(); }
    const RunWatch& watch() const { return watch_; }

    // Called when the replay's level has been opened (each time: a seek back opens it again),
    // so the viewer can put up its controls.
    std::function<void(engine::Runtime&)> onLevelOpened;
    // The player's own input of each app frame while a replay plays (the viewer's controls).
    std::function<void(const std::vector<engine::InputEvent>&)> onLiveInput;
    // Called after every Drive while a replay plays (the viewer's clock and seek bar).
    std::function<void()> onDriven;
    // Called once the replay has been left (after ReturnToRun's re-simulation).
    std::function<void()> onLeft;

private:
    void Restart();
    void RunFrame();
    void FastForwardTo(size_t index);
    void Finish();
    void Quiet(bool on);

    engine::Runtime& runtime_;
    std::shared_ptr<const Replay> replay_, pending_;
    After after_ = After::Stop, pendingAfter_ = After::Stop;
    int pendingFrom_ = 0;
    std::unique_ptr<ReplayInputSource> source_;
    size_t next_ = 0;
    double budget_ = 0.0;
    std::optional<size_t> seekTarget_;
    bool leaving_ = false;
    RunWatch watch_;
    // What the replay changes in the long-lived state, put back when it is left.
    std::map<std::string, int> savedData_;
    bool savedStartDetails_ = false, savedPaused_ = false;
    bool quiet_ = false;
    float savedVolume_ = 1.0f;
};

// The app's frame: through the replay player when one plays, else a plain frame (noted for the
// recorder with its exact length).
void DriveFrame(engine::Runtime& runtime, double realSeconds);

}  // namespace dirtline
