/*
 * Forwards the static calls scripts make to the PhysicsWorld service of the current runtime, and
 * resolves a ray hit to its body and transform. No state is kept here.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
// Looked up again on each call, so a change of the current runtime takes effect at once; a runtime
// must be current when any of these functions is called.
PhysicsWorld& World() { return Runtime::Current().Service<PhysicsWorld>(); }
}  // namespace

glm::vec3 Physics::gravity() { return World().gravity(); }
void Physics::SetGravity(const glm::vec3& g) { World().SetGravity(g); }
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { World().IgnoreLayerCollision(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return World().GetIgnoreLayerCollision(a, b); }

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, int layerMask) {
    // The null hit pointer asks only whether something was hit, with no details filled in.
    return World().Raycast(origin, direction, nullptr, maxDistance, layerMask);
}
bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
    return World().Raycast(origin, direction, &hit, maxDistance, layerMask);
}
std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                            int layerMask) {
    return World().RaycastAll(origin, direction, maxDistance, layerMask);
}

// A RaycastHit without a collider, such as one no ray has filled, gives null here and in
// transform().
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

}  // namespace engine
