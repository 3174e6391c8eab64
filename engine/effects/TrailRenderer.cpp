/*
 * Records a moving object's world positions in LateUpdate, oldest at the front, and turns them
 * into a camera-facing strip when DrawMesh is called. Both read Time::time, so the trail neither
 * ages nor expires while game time stands still.
 */
#include "engine/effects/TrailRenderer.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

void TrailRenderer::Clear() { points_.clear(); }

void TrailRenderer::LateUpdate() {
    // Points are added in time order, so expiry only has to look at the front. It runs before the
    // emitting test, letting a trail that has stopped emitting still die away.
    const float now = Time::time;
    while (!points_.empty() && now - points_.front().born > time) points_.pop_front();
    if (!emitting) return;
    glm::vec3 p = transform().position();
    if (points_.empty() || glm::length(p - points_.back().position) >= minVertexDistance) points_.push_back({p, now});
}

void TrailRenderer::BuildRibbon(const glm::vec3& viewer, Mesh& into) const {
    // The mesh's lists are emptied, not dropped, so a ribbon rebuilt every frame into the same
    // mesh reuses their room.
    into.vertices.clear();
    into.normals.clear();
    into.uv.clear();
    into.colors.clear();
    std::vector<int>& tris = triangles_;
    tris.clear();
    into.SetSubMeshCount(1);
    if (points_.size() < 2) {
        into.SetTriangles(tris, 0);
        into.RecalculateBounds();
        return;
    }
    const float now = Time::time;
    const size_t n = points_.size();
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3& p = points_[i].position;
        // Direction from the previous point to the next; at either end the point itself stands in
        // for the missing neighbour.
        glm::vec3 along = points_[std::min(i + 1, n - 1)].position - points_[i == 0 ? 0 : i - 1].position;
        glm::vec3 side = glm::cross(along, p - viewer);
        float len = glm::length(side);
        side = len > 1e-6f ? side / len : glm::vec3(0, 1, 0);
        // 0 at the newest point, 1 where points die.
        float age = time > 0.0f ? std::fmin(std::fmax((now - points_[i].born) / time, 0.0f), 1.0f) : 1.0f;
        // With time 0.5, a point born 0.25 s ago has age 0.5, so widths 0.3 to 0 give 0.15, or
        // 0.075 to each side.
        float width = startWidth + (endWidth - startWidth) * age;
        glm::vec4 color = startColor + (endColor - startColor) * age;
        glm::vec3 normal = glm::normalize(viewer - p);
        for (float s : {-0.5f, 0.5f}) {
            into.vertices.push_back(p + side * (width * s));
            into.normals.push_back(normal);
            into.uv.push_back({static_cast<float>(i) / static_cast<float>(n - 1), s + 0.5f});
            into.colors.push_back(color);
        }
        if (i + 1 < n) {
            // Point i owns vertices 2i and 2i + 1, so i = 1 joins 2, 3 to 4, 5.
            int a = static_cast<int>(i * 2);
            tris.insert(tris.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
        }
    }
    into.SetTriangles(tris, 0);
    into.RecalculateBounds();
}

std::shared_ptr<Mesh> TrailRenderer::DrawMesh(const Camera& camera, glm::mat4& localToWorld) {
    // The vertices are already in world space.
    localToWorld = glm::mat4(1.0f);
    BuildRibbon(camera.transform().position(), *mesh_);
    return mesh_->vertices.empty() ? nullptr : mesh_;
}

Bounds TrailRenderer::bounds() {
    Bounds b;
    if (points_.empty()) return b;
    b.center = points_.front().position;
    for (const auto& p : points_) b.Encapsulate(p.position);
    // Half the larger width on every axis, since the ribbon's sides turn with the viewer.
    b.extents += glm::vec3(std::fmax(startWidth, endWidth) * 0.5f);
    return b;
}

}  // namespace engine
