// Ride a level drawn: the whole scene of 3_the_snake (terrain, dressing, the rider and bike,
// the in-level interface) at 1280 x 720 into an offscreen GL context through the game's
// renderer, with the scripted rider of the ride benchmark (pump whenever slower than 12 m/s).
// One iteration is one frame of the game finished on the GPU (glFinish): logic, physics,
// animation and drawing. A crash or the finish starts the level again, outside the timing.
// The first frames (the interface atlas painted or read back, shaders built) are left out.
// Allocations are counted as in bench_draw_a_level: all of them, and ours apart from the
// GL driver's over a separate stretch of frames.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <string>

#include "bench/AllocationCounter.h"
#include "bench/OffscreenGl.h"
#include "bench/TempDataFolder.h"
#include "engine/core/Engine.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/GlRenderer.h"
#include "game/riding/bikeState.h"
#include "game/savedata/GameData.h"
#include "game/scenes/LevelScene.h"

namespace {

constexpr float kRideSpeed = 12.0f;
constexpr int kWarmUpFrames = 30;

void RideDrawn(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    bench::OffscreenGl gl(state);
    if (!gl.ready()) return;
    {
        bench::TempDataFolder data("ride-drawn");
        engine::Application::isHeadless = false;
        engine::Time::Reset();
        dirtline::GameData::Main().IntValues.clear();
        engine::Runtime runtime;
        auto& renderer = runtime.Service<engine::GlRenderer>();
        if (!renderer.Initialise()) {
            state.SkipWithError("renderer shaders did not build");
            return;
        }
        renderer.SetOutputSize(1280, 720);
        auto& input = runtime.Service<engine::InputSystem>();
        for (const char* b : {"Pump", "Restart", "JoypadTrickModifier"}) input.bindings.buttons[b] = {};
        for (const char* a : {"Rotate", "360"}) input.bindings.axes[a] = {};
        std::string error;
        const std::string scene = dirtline::RegisterLevelFile(runtime, dirtline::LevelFilePath("3_the_snake"), error);
        dirtline::bikeState* bike = nullptr;
        engine::Rigidbody* body = nullptr;
        bool pumping = false;
        auto open = [&] {
            if (scene.empty() || !runtime.LoadSceneNow(scene)) return false;
            engine::GameObject* player = runtime.Find("2. Player");
            bike = player ? player->GetComponent<dirtline::bikeState>() : nullptr;
            body = player ? player->GetComponent<engine::Rigidbody>() : nullptr;
            if (pumping) input.Inject(engine::InputEvent::Release("Pump"));
            pumping = false;
            return bike && body;
        };
        if (!open()) {
            state.SkipWithError(("the level does not open: " + error).c_str());
            return;
        }
        auto step = [&] {
            const bool want = body->velocity.x < kRideSpeed || !bike->isActive;
            if (want != pumping) input.Inject(want ? engine::InputEvent::Press("Pump") : engine::InputEvent::Release("Pump"));
            pumping = want;
            runtime.Frame(1.0 / 60.0);
            renderer.Present();
            glFinish();
        };
        for (int i = 0; i < kWarmUpFrames; ++i) step();
        long frames = 0, restarts = 0;
        const long allocationsBefore = bench::heapAllocations.load();
        long restartAllocations = 0;
        for (auto _ : state) {
            step();
            ++frames;
            if (bike->hasCrashed || bike->hasFinishedLevel) {
                state.PauseTiming();
                const long a0 = bench::heapAllocations.load();
                if (!open()) {
                    state.SkipWithError("the level does not open again");
                    break;
                }
                for (int i = 0; i < kWarmUpFrames; ++i) step();
                restartAllocations += bench::heapAllocations.load() - a0;
                ++restarts;
                state.ResumeTiming();
            }
        }
        state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
        state.counters["allocations_per_frame"] =
            frames ? static_cast<double>(bench::heapAllocations.load() - allocationsBefore - restartAllocations) /
                         static_cast<double>(frames)
                   : 0.0;
        state.counters["restarts"] = static_cast<double>(restarts);
        state.counters["draw_calls"] = renderer.lastDrawCalls;  // of the last frame
        state.counters["baked_draws"] = renderer.lastBakedDraws;  // of them, those shaded with the baked light
        // Ours apart from the GL driver's (see bench_draw_a_level), over frames of their own.
        {
            bench::TraceScope trace;  // DIRTLINE_ALLOC_TRACE: the stacks too
            const long all0 = bench::heapAllocations.load(), driver0 = bench::driverAllocations.load(),
                       other0 = bench::otherThreadAllocations.load();
            bench::Classify(true);
            int classified = 0;
            for (; classified < 60 && !bike->hasCrashed && !bike->hasFinishedLevel; ++classified) step();
            bench::Classify(false);
            const double all = static_cast<double>(bench::heapAllocations.load() - all0);
            const double driver = static_cast<double>(bench::driverAllocations.load() - driver0);
            const double other = static_cast<double>(bench::otherThreadAllocations.load() - other0);
            if (classified > 0) {
                state.counters["driver_allocations_per_frame"] = driver / classified;
                state.counters["other_thread_allocations_per_frame"] = other / classified;
                state.counters["our_allocations_per_frame"] = (all - driver - other) / classified;
            }
        }
        state.SetLabel(renderer.rendererName);
        runtime.Shutdown();
        renderer.Release();
    }
}
BENCHMARK(RideDrawn)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
