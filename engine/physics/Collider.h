#pragma once
// The base of every collider: a shape on an object that bodies bump into, or, with isTrigger, a
// volume that only reports what overlaps it.
//
// - A collider on an object that has a Rigidbody, or on any descendant of one (the nearest body
//   up the hierarchy), is a part of that body. A collider with no body above it is static.
// - The layer of the collider's object decides what it collides with (Physics::IgnoreLayerCollision)
//   and which ray casts see it. It is read at every physics step, so changing GameObject::layer
//   takes effect at the next step.
// - enabled (Component::SetEnabled) and the object's active state take effect at the next step;
//   disabling a collider that is touching or inside a trigger sends the exit notifications at once.
// - Triggers never push anything and are never hit by ray casts. A trigger reports every collider
//   that really overlaps it (decided from contact, not bounding boxes), once per collider.
//   Notifications reach the components of the trigger's object and of the other collider's object,
//   and also of each side's body object when a collider sits on a child of its body.
// - A pair where neither side belongs to a body never reports anything.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/render/Mesh.h"

class btCollisionShape;

namespace engine {

class Rigidbody;
class PhysicsWorld;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    // The material shared with other colliders (null: the default material). Assigning a
    // different material takes effect for contacts made from the next step on.
    std::shared_ptr<PhysicMaterial> sharedMaterial;
    // This collider's own material: the first call copies the shared one (or the defaults) so
    // edits do not reach other colliders.
    PhysicMaterial& material();
    void SetMaterial(std::shared_ptr<PhysicMaterial> m) { sharedMaterial = std::move(m); }

    // The body this collider is a part of (the nearest active Rigidbody on this object or above).
    Rigidbody* attachedRigidbody() const;
    // World-space bounding box of the shape as the physics world last placed it (empty when not
    // in the world).
    Bounds bounds() const;

    // Shape description for the physics world: the shape at the given world scale, and a key
    // that changes whenever the shape must be rebuilt.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const = 0;
    virtual void AppendShapeKey(std::vector<float>& key) const = 0;
    // For a collider that is not part of a body: the shape in two, the triangles that lie flat
    // in a plane of constant z and the rest (false: no such split). Rays along the x-y plane
    // can never hit the flat part, so they skip it.
    virtual bool CreateSplitShapes(const glm::vec3& /*scale*/, std::unique_ptr<btCollisionShape>& /*rest*/,
                                   std::unique_ptr<btCollisionShape>& /*flat*/) const {
        return false;
    }
    // Offset of the shape from the object's origin, in the object's local space (unscaled).
    virtual glm::vec3 shapeCenter() const { return glm::vec3(0.0f); }

    // Stable number given at creation, in creation order (used for deterministic ordering).
    uint32_t colliderId() const { return id_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    uint32_t id_ = 0;
    bool ownsMaterial_ = false;
};

}  // namespace engine
