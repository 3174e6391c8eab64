#pragma once
// A box of the given size (in the object's local units) around center.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f, 1.0f, 1.0f};
    glm::vec3 center{0.0f};

    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;
    void AppendShapeKey(std::vector<float>& key) const override;
    glm::vec3 shapeCenter() const override { return center; }
};

}  // namespace engine
