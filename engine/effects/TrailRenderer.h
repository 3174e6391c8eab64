#pragma once
// A ribbon left behind a moving object: while emitting, the object's position is recorded
// whenever it has moved minVertexDistance; each point lives `time` seconds of game time and
// the ribbon narrows from startWidth to endWidth and fades from startColor to endColor
// along its age. The ribbon turns to face the camera. Clear() drops every point (a reset).
#include <deque>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
public:
    float time = 0.5f;
    float startWidth = 0.3f;
    float endWidth = 0.0f;
    glm::vec4 startColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float minVertexDistance = 0.1f;
    bool emitting = true;

    void Clear();
    int positionCount() const { return static_cast<int>(points_.size()); }
    glm::vec3 GetPosition(int index) const { return points_[static_cast<size_t>(index)].position; }

    std::shared_ptr<Mesh> DrawMesh(const Camera& camera, glm::mat4& localToWorld) override;
    Bounds bounds() override;
    // The ribbon as seen from a point (the camera), in world space; empty with fewer than two points.
    void BuildRibbon(const glm::vec3& viewer, Mesh& into) const;

protected:
    void LateUpdate() override;

private:
    struct Point {
        glm::vec3 position;
        float born;
    };
    std::deque<Point> points_;
    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
    mutable std::vector<int> triangles_;  // the ribbon's index list, kept from frame to frame
};

}  // namespace engine
