#pragma once
// Draws the mesh of the MeshFilter on the same object, one material per submesh. Marked
// static, it can be folded into a static batch (StaticBatching::Combine).
#include "engine/render/Renderer.h"

namespace engine {

class MeshFilter;

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> m) { sharedMaterials.push_back(std::move(m)); }
    bool isStatic = false;

    std::shared_ptr<Mesh> DrawMesh(const Camera& camera, glm::mat4& localToWorld) override;
    Bounds bounds() override;
    // The mesh that would be drawn (the filter's), none without a filter.
    std::shared_ptr<Mesh> sourceMesh() const;
};

// A renderer that carries its own mesh (the rider and the bike, whose meshes the game swaps).
class SkinnedMeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh;
    std::shared_ptr<Mesh> DrawMesh(const Camera& camera, glm::mat4& localToWorld) override;
    Bounds bounds() override;
};

// World bounds of a local mesh's bounds under a matrix.
Bounds TransformBounds(const Bounds& local, const glm::mat4& m);

}  // namespace engine
