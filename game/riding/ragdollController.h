#pragma once
// Turns the rider into a ragdoll on a crash and back again on a restart: the limbs become
// free bodies that carry on with the bike's motion, the bike is let go to tip and tumble (on
// the riding plane still), and a restart puts every bone and bike part back where the level
// started. Also owns the riding body's settings (mass, drags, inertia, the riding-plane
// constraints).
// On "2. Player".
#include <map>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"

namespace engine {
class Rigidbody;
class Collider;
class BoxCollider;
class CapsuleCollider;
class SphereCollider;
class PhysicMaterial;
class Animation;
}  // namespace engine

namespace dirtline {

class bikeState;
class signController;

class ragdollController : public engine::Component {
public:
    // Scene references, set by the level builder.
    engine::GameObject* ragdoll = nullptr;
    engine::GameObject* bike = nullptr;
    engine::GameObject* playerObj = nullptr;
    engine::GameObject* riderAndBike = nullptr;
    engine::GameObject* riderAnims = nullptr;
    engine::GameObject* centerOfGravity = nullptr;
    std::shared_ptr<engine::PhysicMaterial> crashMaterial, bailMaterial, normalMaterial;

    std::vector<engine::Rigidbody*> ragdollJoints;
    std::vector<engine::BoxCollider*> ragdollBoxColliders;
    std::vector<engine::CapsuleCollider*> ragdollCapsuleColliders;
    std::vector<engine::SphereCollider*> ragdollSphereColliders;
    signController* signController_ = nullptr;
    bikeState* bikeState_ = nullptr;
    engine::GameObject* frontWheel = nullptr;
    engine::GameObject* backWheel = nullptr;
    engine::GameObject* riderRoot = nullptr;
    float angDrag = 10.0f;
    float mass = 1.5f;
    engine::BoxCollider* riderCollider = nullptr;
    glm::vec3 initialPlayerPos{0.0f};
    glm::vec3 initialPlayerRot{0.0f};
    std::map<engine::Transform*, glm::vec3> initialRiderPositions;
    std::map<engine::Transform*, glm::quat> initialRiderRotations;
    std::map<engine::Transform*, glm::vec3> initialBikePositions;
    std::map<engine::Transform*, glm::quat> initialBikeRotations;

    ragdollController();

    void EnableRagdoll(int type);
    void ApplyCrashForce();
    void DisableRagdoll();
    // At the first pump of a run (it answers RideEvents::started): the waiting bike, the rider's
    // pose and the sign are exactly
    // as they were when the level started (the idle clip has moved the rider since, and the
    // sign may have settled on the ground by a fraction of a millimetre), so every run starts
    // from the same state, however long the player waited.
    void PrepareRunStart();
    void RecordRiderStartPosition();
    void RecordBikeStartPosition();
    void ResetRiderPosition();
    void ResetBikePosition();
    void DisableColliders();
    void EnableColliders();
    void DisableRigidbodies();

    // The riding body's settings, as a restart leaves them.
    static void ApplyRidingBodySettings(engine::Rigidbody& body);
    static void ApplyRidingConstraints(engine::Rigidbody& body);

private:
    void OnEnable() override;
    engine::Rigidbody* PlayerBody() const;
    engine::Rigidbody* OwnBody() const;
    void SetWheelMaterials(const std::shared_ptr<engine::PhysicMaterial>& m);
    // The tiny colliders a crash adds to the centre of gravity; a restart removes them all.
    std::vector<engine::BoxCollider*> crashColliders_;
    glm::vec3 riderRootLocalPosition_{0.0f};
    glm::quat riderRootLocalRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat initialPlayerRotation_{1.0f, 0.0f, 0.0f, 0.0f};  // what initialPlayerRot rounds
};

}  // namespace dirtline
