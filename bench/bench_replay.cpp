// Re-simulate a recorded run headless: the test track ridden once by a scripted rider (pump
// whenever slower than 12 m/s) to the finish and half a second on, recorded by the game's
// recorder; then, per iteration, a fresh runtime plays the replay through the replay player
// at full speed, frame after frame with no window, as --verify-replay and the viewer's seek do.
// The figure is simulated seconds per wall second over the whole re-simulation, opening the
// level included, and apart: the time to open the level and the rate of its frames alone. That
// the re-simulation reached the stored result is a counter.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/TempDataFolder.h"
#include "engine/core/Engine.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/replay/ReplayPlayer.h"
#include "game/replay/ReplayRecorder.h"
#include "game/riding/bikeState.h"
#include "game/savedata/GameData.h"
#include "game/scenes/LevelScene.h"

namespace {

constexpr float kRideSpeed = 12.0f;
constexpr int kMaxFrames = 60 * 90;

using Clock = std::chrono::steady_clock;

void Bind(engine::InputSystem& input) {
    for (const char* b : {"Pump", "Restart", "JoypadTrickModifier"}) input.bindings.buttons[b] = {};
    for (const char* a : {"Rotate", "360"}) input.bindings.axes[a] = {};
}

bool OpenTrack(engine::Runtime& runtime, std::string& error) {
    return !dirtline::RegisterLevelFile(runtime, dirtline::LevelFilePath("test_track"), error).empty();
}

std::shared_ptr<dirtline::Replay> RecordRide(std::string& error) {
    engine::Time::Reset();
    dirtline::GameData::Main().IntValues.clear();
    engine::Runtime runtime;
    Bind(runtime.Service<engine::InputSystem>());
    auto& recorder = runtime.Service<dirtline::ReplayRecorder>();
    recorder.keepBests = false;
    if (!OpenTrack(runtime, error) || !runtime.LoadSceneNow("test_track")) return nullptr;
    engine::GameObject* player = runtime.Find("2. Player");
    auto* bike = player->GetComponent<dirtline::bikeState>();
    auto* body = player->GetComponent<engine::Rigidbody>();
    auto& input = runtime.Service<engine::InputSystem>();
    bool pumping = false;
    int after = -1;
    for (int f = 0; f < kMaxFrames && after < dirtline::ReplayRecorder::kSettleFrames && !bike->hasCrashed; ++f) {
        const bool want = body->velocity.x < kRideSpeed || !bike->isActive;
        if (want != pumping) input.Inject(want ? engine::InputEvent::Press("Pump") : engine::InputEvent::Release("Pump"));
        pumping = want;
        dirtline::DriveFrame(runtime, 1.0 / 60.0);
        if (bike->hasFinishedLevel) ++after;
    }
    auto run = recorder.CurrentRun();
    if (!run || !run->result.finished) {
        error = "the scripted ride did not finish";
        return nullptr;
    }
    runtime.Shutdown();
    return std::make_shared<dirtline::Replay>(std::move(*run));
}

void BM_ReplayTheTestTrack(benchmark::State& state) {
    bench::TempDataFolder data("replay");
    engine::Application::isHeadless = true;
    std::string error;
    auto replay = RecordRide(error);
    if (!replay) {
        state.SkipWithError(error.c_str());
        return;
    }
    double wall = 0.0, simulated = 0.0, open = 0.0, frames = 0.0;
    long runs = 0;
    bool reproduced = true;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Time::Reset();
        {
            engine::Runtime runtime;
            Bind(runtime.Service<engine::InputSystem>());
            runtime.Service<dirtline::ReplayRecorder>().keepBests = false;
            auto& player = runtime.Service<dirtline::ReplayPlayer>();
            player.headless = true;
            if (!OpenTrack(runtime, error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            state.ResumeTiming();
            const auto t0 = Clock::now();
            player.Play(replay, dirtline::ReplayPlayer::After::Stop);
            const auto t1 = Clock::now();
            while (!player.atEnd()) player.Drive(1.0 / 60.0);
            const auto t2 = Clock::now();
            wall += std::chrono::duration<double>(t2 - t0).count();
            open += std::chrono::duration<double>(t1 - t0).count();
            frames += std::chrono::duration<double>(t2 - t1).count();
            state.PauseTiming();
            simulated += replay->Duration();
            ++runs;
            reproduced = reproduced && player.watch().result() == replay->result;
            runtime.Shutdown();
        }
        state.ResumeTiming();
    }
    state.counters["sim_seconds_per_wall_second"] = wall > 0 ? simulated / wall : 0.0;
    // Apart: opening the level (building its scene) and running its frames.
    state.counters["open_ms"] = runs > 0 ? 1e3 * open / static_cast<double>(runs) : 0.0;
    state.counters["frames_sim_seconds_per_wall_second"] = frames > 0 ? simulated / frames : 0.0;
    state.counters["run_seconds"] = replay->Duration();
    state.counters["frames"] = static_cast<double>(replay->frames.size());
    state.counters["reproduced"] = reproduced ? 1 : 0;
}
BENCHMARK(BM_ReplayTheTestTrack)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
