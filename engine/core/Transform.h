#pragma once
// Where an object is: local position, rotation and scale under a parent, and the world pose
// they make. Every change bumps a version so that physics and rendering see teleports.
// World poses are kept once worked out: a change marks the transform and everything below it
// stale, and the next query works the pose out again with the same arithmetic as a fresh walk
// up the hierarchy, so a cached answer is the same to the bit as an uncached one.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

enum class Space { World, Self };

class Transform {
public:
    explicit Transform(GameObject& owner) : gameObject_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *gameObject_; }

    // Local pose.
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    glm::vec3 localEulerAngles() const;
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World pose.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetEulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }

    const glm::mat4& localToWorldMatrix() const;
    const glm::mat4& worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

    void Translate(const glm::vec3& delta, Space space = Space::Self);
    // Rotates by Euler angles (z, x, y order) in the given space.
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void Rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform& root();
    // worldPositionStays keeps the world pose (the local pose changes to match the new parent).
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    // A descendant by name or by a "/"-separated path of names, among active and inactive children.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;

    // Changes whenever this transform or an ancestor moves, and never comes back to a value it
    // had before.
    uint64_t version() const;

private:
    friend class GameObject;
    friend class Runtime;
    // The world values worked out since the last change here or above.
    enum Cached : uint16_t {
        kPosition = 1,
        kRotation = 2,
        kScale = 4,
        kMatrix = 8,
        kInverse = 16,
        kVersion = 32,
        kLocalInverse = 64,  // of this transform's own pose alone: only its own change clears it
        kEuler = 128,
        kLocalEuler = 256,  // of this transform's own rotation alone, like kLocalInverse
    };
    void Touched();
    void Invalidate();
    // Called before a world value is kept: this transform and its ancestors are no longer
    // wholly stale, so the next change above must reach down to it.
    void Keep(uint16_t what) const;
    void DetachChild(Transform* child);

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    uint64_t stamp_ = 0;  // when this transform itself last changed
    // Stale flag: when set, this transform and every descendant hold no cached world value.
    mutable bool stale_ = true;
    mutable uint16_t cached_ = 0;
    mutable uint64_t version_ = 0;
    mutable glm::vec3 worldPosition_{0.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldScale_{1.0f};
    mutable glm::mat4 localToWorld_{1.0f};
    mutable glm::mat4 worldToLocal_{1.0f};
    // The inverse of the local rotation and the reciprocals of the local scale, as
    // InverseTransformPoint uses them at this level (a ragdoll writes its bodies back through it).
    mutable glm::quat inverseLocalRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 inverseLocalScale_{1.0f};
    // The rotations as Euler angles, which several components read each frame.
    mutable glm::vec3 worldEuler_{0.0f};
    mutable glm::vec3 localEuler_{0.0f};
};

}  // namespace engine
