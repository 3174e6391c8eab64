// A crash on the test track: the scripted rider of bench_ride_test_track (pump whenever slower
// than 12 m/s) rides 5 s from the first pump, then the bike controller crashes it at speed, so
// the rider falls off as a ragdoll and tumbles along the ground. Frames from 1 s after the crash
// to 5 s after it are the post-crash frames; the riding frames before the crash are measured in
// the same run, so both see the same load. `crashed_over_riding` is the mean post-crash frame
// over the mean riding frame; `*_worst_us` the longest single frame of each phase (each ride's
// worst, averaged over the rides). `*_substeps` is the mean number of Bullet steps per physics
// step and `crashed_awake_bodies` the mean count of awake bodies after the crash. The argument is
// the most substeps a physics step may take (PhysicsWorld::SetSubsteps): 1 rides without any,
// so the riding frames of the two runs give the cost of the substeps.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "bench/TempDataFolder.h"
#include "bench/TestTrack.h"
#include "engine/core/Engine.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/riding/bikeController.h"
#include "game/riding/bikeState.h"
#include "game/savedata/GameData.h"
#include "game/scenes/LevelScene.h"

namespace {

constexpr float kRideSpeed = 12.0f;
constexpr int kRidingFrames = 5 * 60;
constexpr int kSettleFrames = 60;       // the first second after the crash is left out
constexpr int kCrashedFrames = 4 * 60;  // then four seconds are measured

using Clock = std::chrono::steady_clock;

// The frames of each phase go through a function of their own, so a profiler can collect one
// phase alone (callgrind --toggle-collect='*CrashedFrame*').
// Each counts its frames, which also keeps the linker from folding the two into one.
long ridingFrameCount = 0, crashedFrameCount = 0;
[[gnu::noinline]] void RidingFrame(engine::Runtime& runtime) {
    ++ridingFrameCount;
    runtime.Frame(1.0 / 60.0);
}
[[gnu::noinline]] void CrashedFrame(engine::Runtime& runtime) {
    ++crashedFrameCount;
    runtime.Frame(1.0 / 60.0);
}

struct Phase {
    double wall = 0.0, worst = 0.0;
    long frames = 0, steps = 0, substeps = 0, awake = 0;
    void Add(double seconds, const engine::PhysicsWorld& world) {
        wall += seconds;
        worst = std::max(worst, seconds);
        ++frames;
        awake += world.AwakeBodyCount();
    }
    double Mean() const { return frames > 0 ? wall / static_cast<double>(frames) : 0.0; }
};

struct Totals {
    Phase riding, crashed;
    double ridingWorst = 0.0, crashedWorst = 0.0;
    bool crashed_ = false;
};

void CrashOnce(benchmark::State& state, Totals& totals, int substeps) {
    state.PauseTiming();
    bench::TempDataFolder data("crash");
    engine::Application::isHeadless = true;
    engine::Time::Reset();
    dirtline::GameData::Main().IntValues.clear();
    {
        engine::Runtime runtime;
        auto& input = runtime.Service<engine::InputSystem>();
        auto& world = runtime.Service<engine::PhysicsWorld>();
        world.SetSubsteps(substeps);
        std::string error;
        if (!bench::OpenTestTrack(runtime, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        engine::GameObject* player = runtime.Find("2. Player");
        auto* bike = player->GetComponent<dirtline::bikeState>();
        auto* controller = player->GetComponent<dirtline::bikeController>();
        auto* body = player->GetComponent<engine::Rigidbody>();
        state.ResumeTiming();
        bool pumping = false;
        Phase riding, crashed;
        Phase* measuring = nullptr;
        world.AddStepListener([&] {
            if (!measuring) return;
            ++measuring->steps;
            measuring->substeps += world.lastSubsteps();
        });
        auto frame = [&](Phase* phase) {
            measuring = phase;
            const bool want = !bike->hasCrashed && (body->velocity.x < kRideSpeed || !bike->isActive);
            if (want != pumping)
                input.Inject(want ? engine::InputEvent::Press("Pump") : engine::InputEvent::Release("Pump"));
            pumping = want;
            const auto t0 = Clock::now();
            if (phase == &crashed) CrashedFrame(runtime);
            else if (phase == &riding) RidingFrame(runtime);
            else runtime.Frame(1.0 / 60.0);
            const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
            if (phase) phase->Add(wall, world);
        };
        frame(nullptr);  // every component's Start
        for (int i = 0; i < kRidingFrames && !bike->hasCrashed; ++i) frame(&riding);
        const bool crashedEarly = bike->hasCrashed;
        controller->Crash();
        for (int i = 0; i < kSettleFrames; ++i) frame(nullptr);
        for (int i = 0; i < kCrashedFrames; ++i) frame(&crashed);
        state.PauseTiming();
        totals.crashed_ = bike->hasCrashed && !crashedEarly;
        for (auto [from, to] : {std::pair{&riding, &totals.riding}, std::pair{&crashed, &totals.crashed}}) {
            to->wall += from->wall;
            to->frames += from->frames;
            to->steps += from->steps;
            to->substeps += from->substeps;
            to->awake += from->awake;
        }
        totals.ridingWorst += riding.worst;
        totals.crashedWorst += crashed.worst;
        runtime.Shutdown();
    }
    state.ResumeTiming();
}

void BM_CrashOnTheTestTrack(benchmark::State& state) {
    Totals totals;
    long rides = 0;
    for (auto _ : state) {
        CrashOnce(state, totals, static_cast<int>(state.range(0)));
        ++rides;
    }
    const auto perStep = [](const Phase& p) {
        return p.steps > 0 ? static_cast<double>(p.substeps) / static_cast<double>(p.steps) : 0.0;
    };
    const double n = static_cast<double>(std::max(rides, 1L));
    state.counters["riding_us"] = 1e6 * totals.riding.Mean();
    state.counters["crashed_us"] = 1e6 * totals.crashed.Mean();
    state.counters["riding_worst_us"] = 1e6 * totals.ridingWorst / n;
    state.counters["crashed_worst_us"] = 1e6 * totals.crashedWorst / n;
    state.counters["crashed_over_riding"] =
        totals.riding.Mean() > 0 ? totals.crashed.Mean() / totals.riding.Mean() : 0.0;
    state.counters["riding_substeps"] = perStep(totals.riding);
    state.counters["crashed_substeps"] = perStep(totals.crashed);
    state.counters["crashed_awake_bodies"] = totals.crashed.frames > 0 ? static_cast<double>(totals.crashed.awake) /
                                                                             static_cast<double>(totals.crashed.frames)
                                                                       : 0.0;
    state.counters["crashed"] = totals.crashed_ ? 1 : 0;
}
BENCHMARK(BM_CrashOnTheTestTrack)
    ->Arg(engine::PhysicsWorld::kDefaultSubsteps)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
