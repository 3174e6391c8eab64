// Ride the test track: a scripted rider (pump whenever slower than 12 m/s) from the start to
// the finish, headless, in one process, with the whole game's frame (input, riding logic,
// physics, animation) and the silent audio back end of a headless run. The first frame (every component's Start) and the frames from the
// finish line on (the end-of-level save) are one-off work and are reported apart from the
// steady frames of the ride; heap allocations are counted per steady frame. Saves go to a
// temporary data folder. Under callgrind (--collect-atstart=no) only the steady frames are
// counted, so the instructions of one steady frame are the total over steady_frames.
// The argument picks how files are written: 0 on the main loop as each save asks (the
// synchronous writer), 1 through the background writer the game runs with; finish_frame_max_ms
// is the longest single frame from the finish line on, the hitch a player would see.
// With DIRTLINE_ALLOC_TRACE set, every allocation of a steady frame prints its call stack to
// stderr (bench/alloc_stacks.py groups them).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include "bench/AllocationCounter.h"
#include "bench/TempDataFolder.h"
#include "bench/TestTrack.h"
#include "engine/core/Engine.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/BackgroundWriter.h"
#include "engine/physics/Rigidbody.h"
#include "game/riding/bikeState.h"
#include "game/savedata/GameData.h"
#include "game/scenes/LevelScene.h"

namespace {

constexpr float kRideSpeed = 12.0f;
constexpr int kMaxFrames = 60 * 90;

struct Ride {
    int steadyFrames = 0;
    double steadyWall = 0.0;  // seconds spent in the steady frames
    double steadySeconds = 0.0;
    double firstWall = 0.0, finishWall = 0.0;
    double finishMax = 0.0;  // the longest single frame from the finish line on
    long steadyAllocations = 0;
    float endX = 0.0f;
    bool crashed = false;
};

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

Ride RideOnce(benchmark::State& state, bool background) {
    state.PauseTiming();
    bench::TempDataFolder data("ride");
    std::unique_ptr<engine::BackgroundWriter> writer;
    if (background) {
        writer = std::make_unique<engine::BackgroundWriter>(engine::BackgroundWriter::Mode::Background);
        engine::BackgroundWriter::Use(writer.get());
    }
    engine::Application::isHeadless = true;
    engine::Time::Reset();
    dirtline::GameData::Main().IntValues.clear();
    Ride ride;
    {
        engine::Runtime runtime;
        auto& input = runtime.Service<engine::InputSystem>();
        std::string error;
        if (!bench::OpenTestTrack(runtime, error)) {
            state.SkipWithError(error.c_str());
            return ride;
        }
        engine::GameObject* player = runtime.Find("2. Player");
        auto* bike = player->GetComponent<dirtline::bikeState>();
        auto* body = player->GetComponent<engine::Rigidbody>();
        const float finishX = runtime.Find("Finish")->transform().position().x;
        state.ResumeTiming();
        bool pumping = false;
        auto frame = [&] {
            const bool want = body->velocity.x < kRideSpeed || !bike->isActive;
            if (want != pumping) input.Inject(want ? engine::InputEvent::Press("Pump") : engine::InputEvent::Release("Pump"));
            pumping = want;
            runtime.Frame(1.0 / 60.0);
        };
        auto t0 = Clock::now();
        frame();
        ride.firstWall = Since(t0);
        auto done = [&] { return bike->hasCrashed || player->transform().position().x >= finishX; };
        for (int frames = 1; frames < kMaxFrames && !done(); ++frames) {
            const double seconds = engine::Time::timeExact;
            const long allocations = bench::heapAllocations.load();
            t0 = Clock::now();
            {
                bench::TraceScope trace;  // DIRTLINE_ALLOC_TRACE: the steady frames' allocation stacks
                CALLGRIND_TOGGLE_COLLECT;
                frame();
                CALLGRIND_TOGGLE_COLLECT;
            }
            const double wall = Since(t0);
            if (bike->hasFinishedLevel) {  // this frame ran into the finish line: one-off work
                ride.finishWall += wall;
                ride.finishMax = std::max(ride.finishMax, wall);
                break;
            }
            ride.steadyWall += wall;
            ride.steadySeconds += engine::Time::timeExact - seconds;
            ride.steadyAllocations += bench::heapAllocations.load() - allocations;
            ++ride.steadyFrames;
        }
        for (int i = 0; i < 10 && !bike->hasCrashed; ++i) {  // the end-of-level work
            t0 = Clock::now();
            frame();
            const double wall = Since(t0);
            ride.finishWall += wall;
            ride.finishMax = std::max(ride.finishMax, wall);
        }
        state.PauseTiming();
        if (writer) writer->Flush();
        ride.endX = player->transform().position().x;
        ride.crashed = bike->hasCrashed;
        runtime.Shutdown();
    }
    state.ResumeTiming();
    return ride;
}

void BM_RideTheTestTrack(benchmark::State& state) {
    Ride last;
    double wall = 0.0, simulated = 0.0, first = 0.0, finish = 0.0, finishMax = 0.0;
    long frames = 0, allocations = 0, rides = 0;
    for (auto _ : state) {
        last = RideOnce(state, state.range(0) != 0);
        finishMax = std::max(finishMax, last.finishMax);
        wall += last.steadyWall;
        simulated += last.steadySeconds;
        frames += last.steadyFrames;
        allocations += last.steadyAllocations;
        first += last.firstWall;
        finish += last.finishWall;
        ++rides;
    }
    state.counters["sim_seconds_per_wall_second"] = wall > 0 ? simulated / wall : 0.0;
    state.counters["us_per_frame"] = frames > 0 ? 1e6 * wall / static_cast<double>(frames) : 0.0;
    state.counters["allocations_per_frame"] = frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    state.counters["first_frame_us"] = rides > 0 ? 1e6 * first / static_cast<double>(rides) : 0.0;
    state.counters["finish_us"] = rides > 0 ? 1e6 * finish / static_cast<double>(rides) : 0.0;
    state.counters["finish_frame_max_ms"] = 1e3 * finishMax;
    state.counters["steady_frames"] = static_cast<double>(last.steadyFrames);
    state.counters["end_x"] = last.endX;
    state.counters["crashed"] = last.crashed ? 1 : 0;
}
BENCHMARK(BM_RideTheTestTrack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
