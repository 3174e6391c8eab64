// Ride the test track: a scripted rider (pump whenever slower than 12 m/s) from the start to
// the finish, headless, in one process, with the whole game's frame (input, riding logic,
// physics, animation). Reports simulated seconds per wall second and microseconds per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/riding/bikeState.h"
#include "game/savedata/GameData.h"
#include "game/scenes/LevelScene.h"

namespace {

constexpr float kRideSpeed = 12.0f;
constexpr int kMaxFrames = 60 * 90;

struct Ride {
    int frames = 0;
    double seconds = 0.0;
    double wall = 0.0;  // seconds spent in the frames
    float endX = 0.0f;
    bool crashed = false;
};

Ride RideOnce(benchmark::State& state) {
    state.PauseTiming();
    engine::Time::Reset();
    dirtline::GameData::Main().IntValues.clear();
    Ride ride;
    {
        engine::Runtime runtime;
        auto& input = runtime.Service<engine::InputSystem>();
        for (const char* b : {"Pump", "Restart", "JoypadTrickModifier"}) input.bindings.buttons[b] = {};
        for (const char* a : {"Rotate", "360"}) input.bindings.axes[a] = {};
        std::string error;
        const std::string scene = dirtline::RegisterLevelFile(runtime, dirtline::LevelFilePath("test_track"), error);
        if (scene.empty() || !runtime.LoadSceneNow(scene)) {
            state.SkipWithError(error.c_str());
            return ride;
        }
        engine::GameObject* player = runtime.Find("2. Player");
        auto* bike = player->GetComponent<dirtline::bikeState>();
        auto* body = player->GetComponent<engine::Rigidbody>();
        const float finishX = runtime.Find("Finish")->transform().position().x;
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        bool pumping = false;
        for (; ride.frames < kMaxFrames; ++ride.frames) {
            const bool want = body->velocity.x < kRideSpeed || !bike->isActive;
            if (want != pumping) input.Inject(want ? engine::InputEvent::Press("Pump") : engine::InputEvent::Release("Pump"));
            pumping = want;
            runtime.Frame(1.0 / 60.0);
            if (bike->hasCrashed || player->transform().position().x >= finishX) break;
        }
        ride.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        ride.seconds = engine::Time::timeExact;
        ride.endX = player->transform().position().x;
        ride.crashed = bike->hasCrashed;
        runtime.Shutdown();
    }
    state.ResumeTiming();
    return ride;
}

void BM_RideTheTestTrack(benchmark::State& state) {
    Ride last;
    double wall = 0.0, simulated = 0.0;
    long frames = 0;
    for (auto _ : state) {
        last = RideOnce(state);
        wall += last.wall;
        simulated += last.seconds;
        frames += last.frames;
    }
    state.counters["sim_seconds_per_wall_second"] = wall > 0 ? simulated / wall : 0.0;
    state.counters["us_per_frame"] = frames > 0 ? 1e6 * wall / static_cast<double>(frames) : 0.0;
    state.counters["ride_seconds"] = last.seconds;
    state.counters["end_x"] = last.endX;
    state.counters["crashed"] = last.crashed ? 1 : 0;
}
BENCHMARK(BM_RideTheTestTrack)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
