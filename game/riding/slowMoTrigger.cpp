/*
 * Ramps the global time scale frame by frame as colliders enter and leave the trigger. Each ramp
 * is a sequence that keeps its own running value and writes it to the engine's time scale.
 */
#include "game/riding/slowMoTrigger.h"

#include "game/progression/GameManager.h"

namespace dirtline {

namespace {

constexpr float slowestRampScale = 0.4f;
constexpr float slowMotionScale = 0.5f;
constexpr float speedUpSeconds = 1.5f;

// A ramp holds its value while the pause panels hold time at 0, and carries on after resume.
bool Paused() { return GameManager::Instance && GameManager::Instance->isPaused; }

}  // namespace

void slowMoTrigger::OnTriggerEnter(engine::Collider&) {
    StopSequence("SlowDownTime");
    StartSequence("SlowDownTime", SlowDownTime());
}

void slowMoTrigger::OnTriggerExit(engine::Collider&) {
    // An unfinished slow-down must end first, or it would pull against the speed-up.
    StopSequence("SlowDownTime");
    StartSequence("SpeedUpTime", SpeedUpTime());
}

engine::Sequence slowMoTrigger::SlowDownTime() {
    float t = engine::Time::timeScale;
    for (;;) {
        if (Paused()) {
            co_await engine::NextFrame();
            continue;
        }
        // The ramp dips to 0.4 or just under, then settles at 0.5: from 0.41, a 0.02 step gives
        // 0.39, and the next pass sets 0.5.
        if (t > slowestRampScale) {
            t -= engine::Time::deltaTime;
            engine::Time::timeScale = t;
            co_await engine::NextFrame();
        } else {
            engine::Time::timeScale = slowMotionScale;
            co_return;
        }
    }
}

engine::Sequence slowMoTrigger::SpeedUpTime() {
    float t = engine::Time::timeScale;
    for (;;) {
        if (Paused()) {
            co_await engine::NextFrame();
            continue;
        }
        if (t < 1.0f) {
            t += engine::Time::deltaTime / speedUpSeconds;
            engine::Time::timeScale = t;
            co_await engine::NextFrame();
        } else {
            // The last step can overshoot, so the scale is set to exactly 1.
            engine::Time::timeScale = 1.0f;
            co_return;
        }
    }
}

}  // namespace dirtline
