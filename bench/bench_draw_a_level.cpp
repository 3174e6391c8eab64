// Draw a level: a 2 km ground line (two submeshes), 200 primitives (160 static props along
// the line, folded into batches, and a 40-piece rider and bike riding along), a sky and a
// blob shadow and the level's baked lightmap, at 1280 x 720 into an offscreen GL context. Each iteration is one frame with
// the camera following the rider, finished on the GPU (glFinish), so the time per
// iteration is the frame time; "renderer_cpu" is the CPU time spent in the renderer's draw.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cmath>

#include "bench/AllocationCounter.h"
#include "bench/OffscreenGl.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Resources.h"

namespace {

using namespace engine;

float Height(float x) { return 3.0f * std::sin(x * 0.02f) + 1.2f * std::sin(x * 0.11f + 1.0f) + 0.4f * std::sin(x * 0.5f); }

std::shared_ptr<Mesh> Ground(float length, float step) {
    auto mesh = std::make_shared<Mesh>();
    std::vector<int> face, top;
    int columns = static_cast<int>(length / step);
    for (int i = 0; i <= columns; ++i) {
        float x = static_cast<float>(i) * step, y = Height(x);
        float slope = (Height(x + 0.05f) - Height(x - 0.05f)) / 0.1f;
        glm::vec3 n = glm::normalize(glm::vec3(-slope, 1, 0));
        mesh->vertices.insert(mesh->vertices.end(), {{x, -40, -1.5f}, {x, y, -1.5f}, {x, y, -1.5f}, {x, y, 3}});
        mesh->normals.insert(mesh->normals.end(), {{0, 0, -1}, {0, 0, -1}, n, n});
        mesh->uv.insert(mesh->uv.end(), {{x, -40}, {x, y}, {x, 0}, {x, 4.5f}});
        if (i == columns) break;
        int a = i * 4, b = a + 4;
        face.insert(face.end(), {a, a + 1, b, a + 1, b + 1, b});
        top.insert(top.end(), {a + 2, a + 3, b + 2, a + 3, b + 3, b + 2});
    }
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles(face, 0);
    mesh->SetTriangles(top, 1);
    mesh->RecalculateBounds();
    return mesh;
}

void DrawALevel(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    bench::OffscreenGl gl(state);
    if (!gl.ready()) return;
    {
        Runtime rt;
        auto& renderer = rt.Service<GlRenderer>();
        if (!renderer.Initialise()) {
            state.SkipWithError("renderer shaders did not build");
            return;
        }
        renderer.SetOutputSize(1280, 720);
        auto mat = [](const char* path) { return Resources::Load<Material>(path); };

        auto* level = rt.CreateObject("Level");
        level->AddComponent<MeshFilter>(Ground(2000.0f, 0.5f));
        level->AddComponent<MeshRenderer>()->sharedMaterials = {mat("Terrain/dirt"), mat("Terrain/grass")};

        // 160 static props along the 2 km.
        auto* props = rt.CreateObject("Level Decoration");
        std::shared_ptr<Mesh> shapes[] = {Primitives::Box(), Primitives::Cylinder(0.3f, 2.0f), Primitives::Sphere(0.5f),
                                          Primitives::Capsule(0.4f, 1.6f), Primitives::Torus(0.5f, 0.12f)};
        const char* paints[] = {"Props/wood", "Props/metal", "Props/paint_red", "Props/paint_blue"};
        for (int i = 0; i < 160; ++i) {
            float x = 6.0f + static_cast<float>(i) * 12.4f;
            auto* o = rt.CreateObject("prop", &props->transform());
            o->transform().SetPosition({x, Height(x) + 0.8f, 1.5f});
            o->AddComponent<MeshFilter>(shapes[i % 5]);
            auto* r = o->AddComponent<MeshRenderer>(mat(paints[i % 4]));
            r->isStatic = true;
        }
        StaticBatchingUtility::Combine(props);

        // A 40-piece rider and bike that moves every frame.
        auto* rider = rt.CreateObject("riderAndBike");
        for (int i = 0; i < 40; ++i) {
            auto* o = rt.CreateObject("part", &rider->transform());
            o->transform().SetLocalPosition({std::sin(static_cast<float>(i)) * 0.8f, 0.4f + 0.05f * static_cast<float>(i), 0});
            o->transform().SetLocalEulerAngles({90, 0, static_cast<float>(i) * 9.0f});
            o->transform().SetLocalScale(glm::vec3(0.35f));
            o->AddComponent<MeshFilter>(shapes[i % 5]);
            o->AddComponent<MeshRenderer>(mat(i % 2 ? "Bike texs/bike_mat_1" : "Rider/shirt"));
        }
        auto* shadow = rt.CreateObject("Blob Shadow Projector (Rider)");
        shadow->transform().SetEulerAngles({90, 0, 0});
        auto* projector = shadow->AddComponent<Projector>();
        projector->material = mat("Shadows/blob_shadow");
        projector->orthographicSize = 1.0f;

        rt.CreateObject("Directional Light")->AddComponent<Light>()->transform().SetEulerAngles({50, -30, 0});
        // The level's baked light, as a level has it at medium and high quality: the whole 2 km
        // at half-metre texels, the plane map over the ground's height and the air above, the
        // top map over the ground's depth with its height.
        {
            LightmapData baked;
            LightmapPlacement& p = baked.placement;
            p.origin = {0.0f, -42.0f, -1.5f};
            p.texel = 0.5f;
            p.width = 4000;
            p.planeRows = 110;
            p.topRows = 9;
            p.heightBase = -42.0f;
            p.heightRange = 55.0f;
            const int rows = p.planeRows + p.topRows;
            std::vector<uint8_t> px(static_cast<size_t>(p.width) * static_cast<size_t>(rows) * 4, 255);
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < p.width; ++x) {
                    uint8_t* t = &px[(static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4];
                    t[0] = t[1] = static_cast<uint8_t>(140 + (x * 7 + y * 3) % 116);
                    const float h = (Height((static_cast<float>(x) + 0.5f) * p.texel) - p.heightBase) / p.heightRange;
                    const auto h16 = static_cast<unsigned>(std::lround(h * 65535.0f));
                    t[2] = y < p.planeRows ? 0 : static_cast<uint8_t>(h16 >> 8);
                    t[3] = y < p.planeRows ? 255 : static_cast<uint8_t>(h16 & 255u);
                }
            baked.lightmapFar = Texture::FromPixels(p.width, rows, std::move(px), "bench lightmap");
            LightmapSettings::lightmaps = {baked};
        }
        auto* camObject = rt.CreateObject("Main Camera");
        auto* camera = camObject->AddComponent<Camera>();
        camera->fieldOfView = 27.0f;
        camera->farClipPlane = 1000.0f;
        camera->skyMaterial = mat("woodland_sky");
        camObject->transform().SetEulerAngles({8, 14.3f, 0.5f});

        float x = 10.0f;
        auto step = [&] {
            x += 0.2f;  // 12 m/s
            if (x > 1990.0f) x = 10.0f;
            glm::vec3 at(x, Height(x), 0);
            rider->transform().SetPosition(at);
            shadow->transform().SetPosition(at + glm::vec3(0, 4, 0));
            camObject->transform().SetPosition(at + glm::vec3(-2, 2, -18));
            rt.Frame(1.0 / 60.0);
            renderer.Present();
            glFinish();
        };
        for (int i = 0; i < 30; ++i) step();  // warm up: uploads, shader variants
        double cpu = 0.0;
        long frames = 0, draws = 0;
        const long allocationsBefore = bench::heapAllocations.load();
        for (auto _ : state) {
            step();
            cpu += renderer.lastRenderCpuSeconds;
            draws += renderer.lastDrawCalls;
            ++frames;
        }
        state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
        state.counters["renderer_cpu_us"] = frames ? cpu / static_cast<double>(frames) * 1e6 : 0.0;
        state.counters["draw_calls"] = frames ? static_cast<double>(draws) / static_cast<double>(frames) : 0.0;
        // Every heap allocation of the frame, the GL driver's own included.
        state.counters["allocations_per_frame"] =
            frames ? static_cast<double>(bench::heapAllocations.load() - allocationsBefore) / static_cast<double>(frames) : 0.0;
        // The same frames again with every main-thread allocation's stack walked, to tell the
        // driver's (a frame in Mesa's libGL, gallium or LLVM; its rasteriser threads are counted
        // apart) from ours. Apart from the timed frames, which the stack walks would slow down.
        {
            constexpr int kClassified = 60;
            bench::TraceScope trace;  // DIRTLINE_ALLOC_TRACE: the stacks too
            const long all0 = bench::heapAllocations.load(), driver0 = bench::driverAllocations.load(),
                       other0 = bench::otherThreadAllocations.load();
            bench::Classify(true);
            for (int i = 0; i < kClassified; ++i) step();
            bench::Classify(false);
            const double all = static_cast<double>(bench::heapAllocations.load() - all0);
            const double driver = static_cast<double>(bench::driverAllocations.load() - driver0);
            const double other = static_cast<double>(bench::otherThreadAllocations.load() - other0);
            state.counters["driver_allocations_per_frame"] = driver / kClassified;
            state.counters["other_thread_allocations_per_frame"] = other / kClassified;
            state.counters["our_allocations_per_frame"] = (all - driver - other) / kClassified;
        }
        state.counters["lightmap_bound"] = renderer.lastLightmapBound ? 1.0 : 0.0;
        state.counters["baked_draws"] = renderer.lastBakedDraws;  // of the last frame
        LightmapSettings::lightmaps.clear();
        state.SetLabel(renderer.rendererName);
        renderer.Release();
    }
}
BENCHMARK(DrawALevel)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
