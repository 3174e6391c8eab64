#pragma once
// What a collision notification carries, seen from the object that receives it.
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    glm::vec3 point{0.0f};   // world point between the two surfaces
    glm::vec3 normal{0.0f};  // unit normal pointing from the other collider towards this one
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    float separation = 0.0f;  // negative when the shapes overlap
};

struct Collision {
    Collider* collider = nullptr;     // the other collider
    Rigidbody* rigidbody = nullptr;   // the other collider's body (null for a static collider)
    GameObject* gameObject = nullptr; // the other collider's object
    Transform* transform = nullptr;
    // Velocity of this side relative to the other one (m/s), taken before the step that made
    // the contact: this body's velocity minus the other's.
    glm::vec3 relativeVelocity{0.0f};
    // Total impulse the solver applied over the contacts in this step (N·s).
    glm::vec3 impulse{0.0f};
    std::vector<ContactPoint> contacts;
    int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace engine
