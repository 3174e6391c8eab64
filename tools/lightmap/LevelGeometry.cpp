/*
 * Loads a level file, builds its scene in a temporary runtime and turns the meshes under two named
 * roots into world-space triangles for the baker. Each triangle that passes the checks goes into
 * the occluder list, and those on the ground or manual pad layers go into the ground list as well.
 * The application's data path and the lightmap list are process-wide, so the path is swapped
 * before the runtime starts and put back once it has shut down.
 */
#include "tools/lightmap/LevelGeometry.h"

#include <unistd.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/riding/RidingLayers.h"
#include "game/scenes/LevelScene.h"

namespace dirtline::lightmap {

namespace {

void Collect(engine::GameObject& root, LevelGeometry& out) {
    for (engine::MeshRenderer* renderer : root.GetComponentsInChildren<engine::MeshRenderer>(false)) {
        if (!renderer->enabled()) continue;
        engine::GameObject& o = renderer->gameObject();
        auto* filter = o.GetComponent<engine::MeshFilter>();
        if (!filter || !filter->sharedMesh) continue;
        const engine::Mesh& mesh = *filter->sharedMesh;
        const glm::mat4& model = o.transform().localToWorldMatrix();
        // The inverse transpose keeps normals at right angles to their surface when an object is
        // scaled unevenly; the model matrix alone would tilt them.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        const bool ground = o.layer == ridingLayers::Ground || o.layer == ridingLayers::ManualPad;
        const std::vector<int> indices = mesh.triangles();
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            Triangle t{};
            glm::vec3 normal(0.0f);
            glm::vec3* corner[3] = {&t.a, &t.b, &t.c};
            bool valid = true;
            for (size_t k = 0; k < 3; ++k) {
                const int v = indices[i + k];
                if (v < 0 || static_cast<size_t>(v) >= mesh.vertices.size()) {
                    valid = false;
                    break;
                }
                *corner[k] = glm::vec3(model * glm::vec4(mesh.vertices[static_cast<size_t>(v)], 1.0f));
                if (static_cast<size_t>(v) < mesh.normals.size()) normal += normalMatrix * mesh.normals[static_cast<size_t>(v)];
            }
            if (!valid) continue;
            const glm::vec3 face = glm::cross(t.b - t.a, t.c - t.a);
            // The cross product's length is twice the area, so slivers go here, before a zero
            // vector could be normalized below.
            if (glm::length(face) < 1e-9f) continue;
            // A mesh without normals, or whose corner normals cancel out, takes the direction of
            // its winding.
            if (glm::length(normal) < 1e-6f) normal = face;
            t.normal = glm::normalize(normal);
            // The nearest corner decides: a triangle from z = 30 to 50 stays, one from 41 to 50
            // goes.
            if (std::min({t.a.z, t.b.z, t.c.z}) > LevelGeometry::kFarthestOccluder) continue;
            out.occluders.push_back(t);
            if (ground) out.ground.push_back(t);
        }
    }
}

}  // namespace

std::optional<LevelGeometry> LevelGeometry::FromLevelFile(const std::string& path, std::string& error) {
    auto level = LoadLevelFile(path, error);
    if (!level) return std::nullopt;

    // The scene is built as the game builds it, in a runtime of its own with a data folder of
    // its own, so nothing the scene touches reaches the player's data.
    const auto folder = std::filesystem::temp_directory_path() / ("dirtline-lightmap-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string savedData = engine::Application::persistentDataPath;
    engine::Application::persistentDataPath = folder.string();
    LevelGeometry out;
    out.skyType = level->skyType;
    out.sourceHash = level->sourceHash;
    {
        engine::Runtime runtime;
        const std::string scene = RegisterLevelFile(runtime, path, error);
        if (!scene.empty() && runtime.LoadSceneNow(scene)) {
            for (const char* name : {"Level", "Level Decoration"})
                if (engine::GameObject* root = engine::GameObject::Find(name)) Collect(*root, out);
        }
        runtime.Shutdown();
    }
    // Loading the scene can fill this global list, which would otherwise outlive the runtime.
    engine::LightmapSettings::lightmaps.clear();
    engine::Application::persistentDataPath = savedData;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    // Bake takes its bounds from the ground, so an empty list must not reach it. This also catches
    // a scene that failed to load, and an error already set is kept.
    if (out.ground.empty()) {
        if (error.empty()) error = path + ": the level scene has no ground to bake";
        return std::nullopt;
    }
    return out;
}

}  // namespace dirtline::lightmap
