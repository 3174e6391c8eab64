#pragma once
// Mesh data: vertices, normals, texture coordinates and index lists (submeshes), with bounds.
// Used by mesh colliders and by the renderer. Index triples are triangles.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }
    void Encapsulate(const glm::vec3& p);
    bool Contains(const glm::vec3& p) const;
};

class Mesh {
public:
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> colors;  // per vertex, multiplying the material; empty: white

    int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
    void SetSubMeshCount(int count) { submeshes_.resize(static_cast<size_t>(count < 0 ? 0 : count)); }
    void SetTriangles(const std::vector<int>& indices, int submesh);
    const std::vector<int>& GetTriangles(int submesh) const;
    // Every submesh's triangles, one after another.
    std::vector<int> triangles() const;

    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    void Clear();
    // Bumped on every change so users (GPU buffers, colliders) know to rebuild.
    uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }

private:
    std::vector<std::vector<int>> submeshes_;
    Bounds bounds_;
    uint64_t version_ = 0;
};

}  // namespace engine
