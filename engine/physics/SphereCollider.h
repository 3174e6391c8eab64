#pragma once
// A sphere of the given radius around center; the radius grows with the largest axis of the
// object's scale.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    glm::vec3 center{0.0f};

    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    void AppendShapeKey(std::vector<float>& key) const override;
    glm::vec3 shapeCenter() const override { return center; }
};

}  // namespace engine
