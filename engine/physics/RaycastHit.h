#pragma once
// One hit of a ray cast.
#include <glm/glm.hpp>

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    glm::vec3 point{0.0f};   // world point on the surface
    glm::vec3 normal{0.0f};  // unit surface normal at the point
    float distance = 0.0f;   // from the ray origin, along the ray, in world units
    Collider* collider = nullptr;
    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

}  // namespace engine
