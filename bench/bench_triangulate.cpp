// Triangulating and checking terrain outlines as a level load does: a rolling top line over a
// flat base, points every metre on both, of 2,000, 20,000 and 50,000 points. One iteration is
// one triangulation (or one self-crossing check) of the whole outline.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/geometry/ContourCrossing.h"
#include "engine/geometry/Triangulator.h"

namespace {

// Clockwise, like the level files: along the riding surface, then back along the base.
std::vector<glm::vec2> Terrain(int points) {
    const int half = points / 2;
    std::vector<glm::vec2> poly;
    poly.reserve(static_cast<size_t>(points));
    for (int i = 0; i < half; ++i) {
        const float x = static_cast<float>(i);
        poly.push_back({x, 4.0f * std::sin(x * 0.013f) + 1.5f * std::sin(x * 0.11f) + 0.4f * std::sin(x * 0.9f)});
    }
    for (int i = points - half - 1; i >= 0; --i)
        poly.push_back({static_cast<float>(i) * static_cast<float>(half - 1) / static_cast<float>(points - half - 1),
                        -20.0f});
    return poly;
}

void Triangulate(benchmark::State& state) {
    const std::vector<glm::vec2> terrain = Terrain(static_cast<int>(state.range(0)));
    size_t triangles = 0;
    bool ok = true;
    for (auto _ : state) {
        std::vector<int> tris;
        bool ccw = false;
        ok = engine::Triangulator::Triangulate(terrain, tris, ccw) && ok;
        triangles = tris.size() / 3;
        benchmark::DoNotOptimize(tris.data());
    }
    state.counters["points"] = static_cast<double>(terrain.size());
    state.counters["triangles"] = static_cast<double>(triangles);
    if (!ok || triangles != terrain.size() - 2) state.SkipWithError("the terrain was not triangulated whole");
}

void CheckCrossings(benchmark::State& state) {
    const std::vector<glm::vec2> terrain = Terrain(static_cast<int>(state.range(0)));
    bool simple = true;
    for (auto _ : state) {
        auto found = engine::ContourCrossing::First(terrain);
        simple = simple && !found;
        benchmark::DoNotOptimize(found);
    }
    state.counters["points"] = static_cast<double>(terrain.size());
    if (!simple) state.SkipWithError("the terrain outline was reported as crossing itself");
}

BENCHMARK(Triangulate)->Arg(2000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(CheckCrossings)->Arg(2000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
