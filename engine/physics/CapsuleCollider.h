#pragma once
// A capsule around center along the local axis `direction` (0 = x, 1 = y, 2 = z); height is the
// whole length including both caps.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    glm::vec3 center{0.0f};

    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    void AppendShapeKey(std::vector<float>& key) const override;
    glm::vec3 shapeCenter() const override { return center; }
};

}  // namespace engine
