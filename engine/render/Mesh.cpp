/*
 * Derives a mesh's bounds and normals from its public vertex arrays and index lists, on request
 * only. After moving vertices, call RecalculateBounds and RecalculateNormals; the latter needs the
 * triangles set first. Changes made here bump version_, but direct edits of the arrays need
 * MarkChanged.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine {

// A default Bounds is a point at the origin, not empty: adding (4, 0, 0) gives centre 2 and
// extents 2 on x.
void Bounds::Encapsulate(const glm::vec3& p) {
    glm::vec3 lo = glm::min(min(), p), hi = glm::max(max(), p);
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

bool Bounds::Contains(const glm::vec3& p) const {
    glm::vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

void Mesh::SetTriangles(const std::vector<int>& indices, int submesh) {
    if (submesh < 0) return;
    // Setting submesh 2 on an empty mesh leaves 0 and 1 as empty lists.
    if (static_cast<size_t>(submesh) >= submeshes_.size()) submeshes_.resize(static_cast<size_t>(submesh) + 1);
    submeshes_[static_cast<size_t>(submesh)] = indices;
    ++version_;
}

const std::vector<int>& Mesh::GetTriangles(int submesh) const {
    // Static, so the returned reference outlives the call.
    static const std::vector<int> empty;
    if (submesh < 0 || static_cast<size_t>(submesh) >= submeshes_.size()) return empty;
    return submeshes_[static_cast<size_t>(submesh)];
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (auto& s : submeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
    } else {
        glm::vec3 lo = vertices[0], hi = vertices[0];
        for (auto& v : vertices) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        bounds_.center = (lo + hi) * 0.5f;
        bounds_.extents = (hi - lo) * 0.5f;
    }
    ++version_;
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), glm::vec3(0.0f));
    for (auto& s : submeshes_)
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            int a = s[i], b = s[i + 1], c = s[i + 2];
            int n = static_cast<int>(vertices.size());
            if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
            // Left unnormalised: the cross product's length is twice the triangle's area, which
            // does the weighting.
            glm::vec3 f = glm::cross(vertices[static_cast<size_t>(b)] - vertices[static_cast<size_t>(a)],
                                     vertices[static_cast<size_t>(c)] - vertices[static_cast<size_t>(a)]);
            normals[static_cast<size_t>(a)] += f;
            normals[static_cast<size_t>(b)] += f;
            normals[static_cast<size_t>(c)] += f;
        }
    for (auto& nrm : normals) {
        float len = glm::length(nrm);
        // Vertices with no triangle, or whose sums cancel, take a fixed normal instead of dividing
        // by zero.
        nrm = len > 1e-12f ? nrm / len : glm::vec3(0, 0, -1);
    }
    ++version_;
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    submeshes_.clear();
    bounds_ = {};
    ++version_;
}

}  // namespace engine
