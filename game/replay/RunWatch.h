#pragma once
// Follows a level run frame by frame and says what it has achieved: when its last attempt
// started (the first pump after the level opened or after a restart), whether that attempt
// reached the finish and how long it took, and the level score. The recorder and every
// re-simulation read a run through this one watcher, after the same frames, so a stored result
// and a re-simulated one are measured alike.
#include "engine/core/Runtime.h"
#include "game/replay/Replay.h"

namespace dirtline {

class RunWatch {
public:
    // After each frame of the level; frameIndex counts the level's frames from 0.
    void AfterFrame(engine::Runtime& runtime, int frameIndex);
    void Clear() { *this = RunWatch{}; }

    RunResult result() const;
    int attemptStartFrame() const { return attemptStartFrame_; }
    bool finished() const { return finished_; }
    // Frames seen since the finish (0 in the frame the finish was seen).
    int framesSinceFinish() const { return framesSinceFinish_; }
    bool attemptEnded() const { return attemptEnded_; }  // true for the frame in which a restart was seen

private:
    bool active_ = false, finished_ = false, finishLatchSeen_ = false, attemptEnded_ = false;
    int attemptStartFrame_ = 0;
    int framesSinceFinish_ = 0;
    double attemptStart_ = 0.0, finishAt_ = 0.0;
    int score_ = 0, crashes_ = 0;
    bool crashed_ = false;
    float endX_ = 0.0f;
};

}  // namespace dirtline
