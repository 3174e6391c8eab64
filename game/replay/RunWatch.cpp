/*
 * Turns the bike's flags into a run result by comparing each frame with the one before. AfterFrame
 * has to see the frames in order and without gaps, because starts, restarts and crashes are found
 * as changes of a flag.
 */
#include "game/replay/RunWatch.h"

#include "engine/core/Time.h"
#include "game/riding/bikeState.h"
#include "game/tricks/ScoreController.h"

namespace dirtline {

void RunWatch::AfterFrame(engine::Runtime& runtime, int frameIndex) {
    // Cleared before the early return, so it cannot stay set when the player is gone.
    attemptEnded_ = false;
    engine::GameObject* player = runtime.Find("2. Player");
    const bikeState* s = player ? player->GetComponent<bikeState>() : nullptr;
    if (!s) return;
    if (s->isActive && !active_) {
        attemptStart_ = engine::Time::timeExact;
        attemptStartFrame_ = frameIndex;
    }
    if (!s->isActive && active_) attemptEnded_ = true;
    active_ = s->isActive;
    // The finish counts when it is reached upright; a crash in the frames after it keeps the
    // bike's latch set but is no finish.
    if (s->hasFinishedLevel) {
        if (!finishLatchSeen_) {
            finishLatchSeen_ = true;
            finished_ = !s->hasCrashed;
            finishAt_ = engine::Time::timeExact;
            framesSinceFinish_ = 0;
        } else if (finished_) {
            ++framesSinceFinish_;
        }
    } else {
        finishLatchSeen_ = finished_ = false;
        framesSinceFinish_ = 0;
    }
    // Counts the change, not the state: a crash lasting 40 frames adds one. The total runs on
    // across attempts until Clear.
    if (s->hasCrashed && !crashed_) ++crashes_;
    crashed_ = s->hasCrashed;
    endX_ = player->transform().position().x;
    if (const auto* score = player->GetComponent<ScoreController>()) score_ = score->GetLevelScore();
}

RunResult RunWatch::result() const {
    RunResult r;
    r.finished = finished_;
    r.time = finished_ ? finishAt_ - attemptStart_ : 0.0;
    r.score = score_;
    r.crashes = crashes_;
    r.endX = endX_;
    return r;
}

}  // namespace dirtline
