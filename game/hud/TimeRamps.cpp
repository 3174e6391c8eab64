#include "game/hud/TimeRamps.h"

#include "game/hud/HudLookups.h"

namespace dirtline {

namespace {
constexpr float rampDone = 0.999f;
constexpr float slowDownRate = 30.0f;
constexpr float speedUpStep = 0.09f;

bool HeldByPause() {
    GameManager* gm = hud::Manager();
    return gm && gm->isPaused;
}
}  // namespace

void TimeRamps::StopTime() { engine::Time::timeScale = 0.0f; }

void TimeRamps::SlowDownTime() { owner_.StartSequence("SlowDownTimeCoroutine", SlowDownTimeCoroutine()); }

// The scale falls by the scaled frame time, which shrinks with it: a geometric fall.
engine::Sequence TimeRamps::SlowDownTimeCoroutine() {
    float x = 0.0f;
    while (x < rampDone) {
        if (!HeldByPause()) engine::Time::timeScale = 1.0f - x;
        co_await engine::NextFrame();
        if (!HeldByPause()) x += slowDownRate * engine::Time::deltaTime;
    }
    if (!HeldByPause()) engine::Time::timeScale = 0.0f;
}

void TimeRamps::SpeedUpTime() { owner_.StartSequence("SpeedUpTimeCoroutine", SpeedUpTimeCoroutine()); }

// The same steps whatever the frame rate: 1 on the thirteenth frame.
engine::Sequence TimeRamps::SpeedUpTimeCoroutine() {
    float x = 0.0f;
    while (x < rampDone) {
        if (HeldByPause()) {
            co_await engine::NextFrame();
            continue;
        }
        engine::Time::timeScale = x;
        x += speedUpStep;
        co_await engine::NextFrame();
    }
    while (HeldByPause()) co_await engine::NextFrame();
    engine::Time::timeScale = 1.0f;
}

}  // namespace dirtline
