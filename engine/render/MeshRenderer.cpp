/*
 * Supplies renderers with their mesh, matrix and world bounds. MeshRenderer looks up its
 * MeshFilter on each call, so a swapped mesh is picked up; SkinnedMeshRenderer uses its own. World
 * bounds build on the mesh's stored bounds, so run RecalculateBounds after vertex edits.
 */
#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"

namespace engine {

Bounds TransformBounds(const Bounds& local, const glm::mat4& m) {
    glm::vec3 c = glm::vec3(m * glm::vec4(local.center, 1.0f));
    glm::vec3 e(0.0f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) e[i] += std::fabs(m[j][i]) * local.extents[j];
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
}

std::shared_ptr<Mesh> MeshRenderer::sourceMesh() const {
    auto* filter = gameObject().GetComponent<MeshFilter>();
    return filter ? filter->sharedMesh : nullptr;
}

std::shared_ptr<Mesh> MeshRenderer::DrawMesh(const Camera&, glm::mat4& localToWorld) {
    localToWorld = transform().localToWorldMatrix();
    return sourceMesh();
}

Bounds MeshRenderer::bounds() {
    auto mesh = sourceMesh();
    if (!mesh) return Renderer::bounds();
    return TransformBounds(mesh->bounds(), transform().localToWorldMatrix());
}

std::shared_ptr<Mesh> SkinnedMeshRenderer::DrawMesh(const Camera&, glm::mat4& localToWorld) {
    localToWorld = transform().localToWorldMatrix();
    return sharedMesh;
}

Bounds SkinnedMeshRenderer::bounds() {
    if (!sharedMesh) return Renderer::bounds();
    return TransformBounds(sharedMesh->bounds(), transform().localToWorldMatrix());
}

}  // namespace engine
