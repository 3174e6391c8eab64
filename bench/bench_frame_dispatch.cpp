// Frame dispatch: 1,000 objects with three components each whose per-frame methods are empty,
// one 60 Hz frame (with its fixed steps) per iteration.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

namespace {

class Empty : public engine::Component {
public:
    void FixedUpdate() override { benchmark::ClobberMemory(); }
    void Update() override { benchmark::ClobberMemory(); }
    void LateUpdate() override { benchmark::ClobberMemory(); }
};

void FrameDispatch(benchmark::State& state) {
    engine::Log::SetEchoToStderr(false);
    engine::Runtime rt;
    for (int i = 0; i < 1000; ++i) {
        auto* go = rt.CreateObject("object " + std::to_string(i));
        go->AddComponent<Empty>();
        go->AddComponent<Empty>();
        go->AddComponent<Empty>();
    }
    rt.Frame(1.0 / 60.0);
    for (auto _ : state) rt.Frame(1.0 / 60.0);
}
BENCHMARK(FrameDispatch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
