/*
 * Links a collider's life cycle to the physics world. Awake joins it, and the later callbacks pass
 * changes on only while world_ is set. Body and bounds queries are answered by the world too, with
 * null or default bounds outside it.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    if (world_) world_->RemoveCollider(*this);
}

PhysicMaterial& Collider::material() {
    // An owned material that has since been set to null is replaced by a fresh default one.
    if (!ownsMaterial_ || !sharedMaterial) {
        sharedMaterial = sharedMaterial ? std::make_shared<PhysicMaterial>(*sharedMaterial) : std::make_shared<PhysicMaterial>();
        sharedMaterial->name += " (Instance)";
        ownsMaterial_ = true;
    }
    return *sharedMaterial;
}

Rigidbody* Collider::attachedRigidbody() const { return world_ ? world_->ColliderBody(*this) : nullptr; }

Bounds Collider::bounds() const {
    Bounds b;
    if (!world_) return b;
    glm::vec3 lo, hi;
    bool found = false;
    world_->ColliderBounds(*this, lo, hi, found);
    if (found) {
        // Extents are half sizes: corners at 2 and 6 on an axis give centre 4 and extent 2.
        b.center = (lo + hi) * 0.5f;
        b.extents = (hi - lo) * 0.5f;
    }
    return b;
}

void Collider::Awake() {
    if (!world_) runtime().Service<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnEnable() {
    if (world_) world_->ColliderEnabled(*this);
}

void Collider::OnDisable() {
    if (world_) world_->ColliderDisabled(*this);
}

void Collider::OnDestroy() {
    if (world_) world_->RemoveCollider(*this);
}

}  // namespace engine
