/*
 * Keeps the lists of what is to be drawn and merges static meshes into world-space batches.
 * CombineStatic only assigns renderers to batches and marks those dirty; the merging waits until
 * batches() is called, which drops empty batches and rebuilds the dirty ones. Remove works the
 * same way: it takes the renderer out of its batch and leaves the rebuild for later.
 */
#include "engine/render/RenderScene.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace engine {

void RenderScene::Remove(Renderer* r) {
    Erase(renderers_, r);
    if (!r->batched) return;
    for (auto& b : batches_) {
        auto it = std::find(b.members.begin(), b.members.end(), r);
        if (it == b.members.end()) continue;
        b.members.erase(it);
        b.dirty = true;
    }
    // Cleared so that a later CombineStatic can fold the renderer again; until then no batch holds
    // it.
    r->batched = false;
}

const std::vector<Camera*>& RenderScene::cameras() const {
    // An insertion sort: stable, as few cameras as a scene has, and no buffer.
    std::vector<Camera*>& out = byDepth_;
    out.assign(cameras_.begin(), cameras_.end());
    for (size_t k = 1; k < out.size(); ++k)
        for (size_t j = k; j > 0 && out[j]->depth < out[j - 1]->depth; --j) std::swap(out[j - 1], out[j]);
    return out;
}

int RenderScene::CombineStatic(GameObject& root) {
    int folded = 0;
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(false)) {
        if (!r->isStatic || r->batched || !r->enabled()) continue;
        auto mesh = r->sourceMesh();
        // A batch is drawn as one submesh with one material, so a renderer with more of either
        // stays on its own.
        if (!mesh || mesh->subMeshCount() != 1 || r->sharedMaterials.size() != 1 || !r->sharedMaterials[0]) continue;
        if (r->sharedMaterials[0]->transparent) continue;  // those must stay sorted one by one
        auto material = r->sharedMaterials[0];
        // floor, unlike a plain cast, keeps the cells even across zero: a centre at x = 95 falls
        // in cell 2 and one at x = -10 in cell -1, not 0.
        glm::ivec3 cell(glm::floor(r->bounds().center / kBatchCell));
        auto it = std::find_if(batches_.begin(), batches_.end(),
                               [&](const StaticBatch& b) { return b.material == material && b.cell == cell; });
        if (it == batches_.end()) {
            batches_.push_back({material, cell, {}, nullptr, true});
            // push_back may move the vector's storage, so the iterator is taken afresh.
            it = batches_.end() - 1;
        }
        it->members.push_back(r);
        it->dirty = true;
        r->batched = true;
        ++folded;
    }
    return folded;
}

void RenderScene::Rebuild(StaticBatch& batch) {
    auto mesh = std::make_shared<Mesh>();
    std::vector<int> tris;
    for (Renderer* member : batch.members) {
        auto* r = static_cast<MeshRenderer*>(member);
        auto src = r->sourceMesh();
        if (!src) continue;
        glm::mat4 m = r->transform().localToWorldMatrix();
        // The inverse transpose keeps normals at right angles to their surface under uneven scale.
        glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
        // Indices are shifted past the vertices already merged: after a mesh of 24, the next one's
        // index 0 becomes 24.
        int base = static_cast<int>(mesh->vertices.size());
        for (size_t i = 0; i < src->vertices.size(); ++i) {
            mesh->vertices.push_back(glm::vec3(m * glm::vec4(src->vertices[i], 1.0f)));
            // Short or missing attribute lists are filled with defaults, so every array keeps one
            // entry per vertex.
            glm::vec3 n = i < src->normals.size() ? src->normals[i] : glm::vec3(0, 0, -1);
            float len = glm::length(nm * n);
            mesh->normals.push_back(len > 0.0f ? nm * n / len : n);
            mesh->uv.push_back(i < src->uv.size() ? src->uv[i] : glm::vec2(0.0f));
            mesh->colors.push_back(i < src->colors.size() ? src->colors[i] : glm::vec4(1.0f));
        }
        for (int idx : src->GetTriangles(0)) tris.push_back(base + idx);
    }
    mesh->SetSubMeshCount(1);
    mesh->SetTriangles(tris, 0);
    mesh->RecalculateBounds();
    batch.mesh = mesh;
    batch.dirty = false;
}

std::vector<StaticBatch>& RenderScene::batches() {
    batches_.erase(std::remove_if(batches_.begin(), batches_.end(), [](const StaticBatch& b) { return b.members.empty(); }),
                   batches_.end());
    for (auto& b : batches_)
        if (b.dirty) Rebuild(b);
    return batches_;
}

void RenderScene::SceneUnloading() { LightmapSettings::lightmaps.clear(); }

RenderScene::~RenderScene() { LightmapSettings::lightmaps.clear(); }

int StaticBatchingUtility::Combine(GameObject* root) {
    if (!root) return 0;
    return root->runtime().Service<RenderScene>().CombineStatic(*root);
}

}  // namespace engine
