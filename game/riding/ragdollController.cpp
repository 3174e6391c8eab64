#include "game/riding/ragdollController.h"

#include <algorithm>
#include <string_view>

#include "engine/animation/Animation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/riding/RideEvents.h"
#include "game/riding/bikeState.h"
#include "game/riding/signController.h"

namespace dirtline {

namespace {

constexpr int crashRagdoll = 1;
constexpr int bailRagdoll = 2;
constexpr float ragdollBodyMass = 40.0f;
constexpr float ragdollBodyAngularDrag = 100.0f;
constexpr float crashTorque = 200.0f;
constexpr float crashMass = 2.0f;
constexpr float crashAngularDrag = 0.01f;
const glm::vec3 centreOfGravityColliderSize(0.01f);
// A limb lying on the ground still twitches now and then as its joints and contacts settle;
// below this energy per kilogram (0.2 m/s, and a shin turning at about 1.3 rad/s) it counts
// as lying still, so the ragdoll falls asleep about a second after it comes to rest.
constexpr float limbSleepThreshold = 0.02f;

bool IsFoot(std::string_view n) { return n == "LeftFootBall" || n == "RightFootBall"; }
bool KeepsBoxWhileRiding(std::string_view n) {
    return n == "rider_collider" || n == "LeftFootBall" || n == "RightFootBall" || n == "SpineLower";
}

template <class T> void RecordPose(engine::GameObject* root, std::map<engine::Transform*, glm::vec3>& positions,
                                   std::map<engine::Transform*, glm::quat>& rotations, T&& walk) {
    positions.clear();
    rotations.clear();
    if (root) walk(walk, &root->transform());
}

}  // namespace

ragdollController::ragdollController() { Answers(RideEvents::started, &ragdollController::PrepareRunStart); }

engine::Rigidbody* ragdollController::PlayerBody() const {
    return playerObj ? playerObj->GetComponent<engine::Rigidbody>() : nullptr;
}
engine::Rigidbody* ragdollController::OwnBody() const { return GetComponent<engine::Rigidbody>(); }

void ragdollController::OnEnable() {
    RecordRiderStartPosition();
    RecordBikeStartPosition();
    initialPlayerPos = transform().position();
    initialPlayerRot = transform().eulerAngles();
    initialPlayerRotation_ = transform().rotation();
    riderAndBike = engine::GameObject::Find("riderAndBike");
    riderRoot = engine::GameObject::Find("Rider");
    if (riderRoot) {
        riderRootLocalPosition_ = riderRoot->transform().localPosition();
        riderRootLocalRotation_ = riderRoot->transform().localRotation();
    }
    if (engine::GameObject* sign = engine::GameObject::Find("Sign")) signController_ = sign->GetComponent<signController>();
    ragdollJoints.clear();
    ragdollBoxColliders.clear();
    ragdollCapsuleColliders.clear();
    ragdollSphereColliders.clear();
    if (ragdoll) {
        ragdollJoints = ragdoll->GetComponentsInChildren<engine::Rigidbody>(true);
        ragdollBoxColliders = ragdoll->GetComponentsInChildren<engine::BoxCollider>(true);
        ragdollCapsuleColliders = ragdoll->GetComponentsInChildren<engine::CapsuleCollider>(true);
        ragdollSphereColliders = ragdoll->GetComponentsInChildren<engine::SphereCollider>(true);
    }
    bikeState_ = GetComponent<bikeState>();
    frontWheel = engine::GameObject::Find("bike_mdl:FrontWheelControl");
    backWheel = engine::GameObject::Find("bike_mdl:RearWheelControl");
    if (engine::GameObject* rc = engine::GameObject::Find("rider_collider")) riderCollider = rc->GetComponent<engine::BoxCollider>();
    if (engine::Rigidbody* body = PlayerBody()) {
        angDrag = body->angularDrag;
        mass = body->mass;
    }
    if (!riderAndBike || !riderRoot || !signController_ || !frontWheel || !backWheel || !riderCollider)
        LogError("the player rig lacks one of \"riderAndBike\", \"Rider\", \"Sign\", the wheel controls or \"rider_collider\"");
    DisableColliders();
    DisableRigidbodies();
}

void ragdollController::RecordRiderStartPosition() {
    auto walk = [this](auto& self, engine::Transform* t) -> void {
        initialRiderPositions[t] = t->localPosition();
        initialRiderRotations[t] = t->localRotation();
        for (engine::Transform* c : t->children()) self(self, c);
    };
    RecordPose(ragdoll, initialRiderPositions, initialRiderRotations, walk);
}

void ragdollController::RecordBikeStartPosition() {
    auto walk = [this](auto& self, engine::Transform* t) -> void {
        initialBikePositions[t] = t->localPosition();
        initialBikeRotations[t] = t->localRotation();
        for (engine::Transform* c : t->children()) self(self, c);
    };
    RecordPose(bike, initialBikePositions, initialBikeRotations, walk);
}

void ragdollController::ResetRiderPosition() {
    for (auto& [t, p] : initialRiderPositions) t->SetLocalPosition(p);
    for (auto& [t, q] : initialRiderRotations) t->SetLocalRotation(q);
}

void ragdollController::ResetBikePosition() {
    for (auto& [t, p] : initialBikePositions) t->SetLocalPosition(p);
    for (auto& [t, q] : initialBikeRotations) t->SetLocalRotation(q);
}

void ragdollController::DisableColliders() {
    for (engine::BoxCollider* c : ragdollBoxColliders) c->SetEnabled(KeepsBoxWhileRiding(c->gameObject().name));
    for (engine::CapsuleCollider* c : ragdollCapsuleColliders) c->SetEnabled(false);
    for (engine::SphereCollider* c : ragdollSphereColliders) c->SetEnabled(c->gameObject().name == "Head");
}

void ragdollController::EnableColliders() {
    for (engine::BoxCollider* c : ragdollBoxColliders) c->SetEnabled(true);
    for (engine::CapsuleCollider* c : ragdollCapsuleColliders) c->SetEnabled(true);
    for (engine::SphereCollider* c : ragdollSphereColliders) c->SetEnabled(true);
}

void ragdollController::DisableRigidbodies() {
    for (engine::Rigidbody* b : ragdollJoints) b->detectCollisions = IsFoot(b->gameObject().name);
}

void ragdollController::SetWheelMaterials(const std::shared_ptr<engine::PhysicMaterial>& m) {
    for (engine::GameObject* w : {frontWheel, backWheel})
        if (w)
            for (engine::Collider* c : w->GetComponents<engine::Collider>()) c->sharedMaterial = m;
}

void ragdollController::EnableRagdoll(int type) {
    EnableColliders();
    if (type == crashRagdoll) SetWheelMaterials(crashMaterial);
    else if (type == bailRagdoll) SetWheelMaterials(bailMaterial);
    if (riderAnims)
        if (auto* anim = riderAnims->GetComponent<engine::Animation>()) anim->Stop();
    if (bikeState_) bikeState_->isRagdoll = true;
    if (riderCollider) riderCollider->SetEnabled(false);
    if (riderRoot) riderRoot->transform().SetParent(nullptr, true);
    if (centerOfGravity) {
        auto* box = centerOfGravity->AddComponent<engine::BoxCollider>();
        box->size = centreOfGravityColliderSize;
        crashColliders_.push_back(box);
    }
    if (engine::Rigidbody* own = OwnBody()) {
        own->mass = ragdollBodyMass;
        own->angularDrag = ragdollBodyAngularDrag;
    }
    engine::Rigidbody* player = PlayerBody();
    for (engine::Rigidbody* b : ragdollJoints) {
        if (IsFoot(b->gameObject().name)) continue;
        b->detectCollisions = true;
        b->isKinematic = false;
        b->SetPosition(b->position());
        if (player) {
            b->velocity = player->velocity;
            b->angularVelocity = player->angularVelocity;
        }
        b->interpolation = engine::RigidbodyInterpolation::Interpolate;
        b->sleepThreshold = limbSleepThreshold;
    }
}

void ragdollController::ApplyCrashForce() {
    engine::Rigidbody* player = PlayerBody();
    if (!player) return;
    player->AddTorque(playerObj->transform().right() * crashTorque);
    player->angularDrag = crashAngularDrag;
    player->mass = crashMass;
    // The bike tips and tumbles freely but stays on the riding plane: the track is only so
    // deep, and a bike that drifted off it would fall through the world.
    player->constraints = engine::RigidbodyConstraints::FreezePositionZ;
}

void ragdollController::DisableRagdoll() {
    if (signController_) signController_->ResetSign();
    // "Rider" goes back under the bike with the local pose it had when the level started: kept
    // at the world pose where the crash left it, the animated bones below it would be drawn
    // metres away from the bike.
    if (riderRoot && riderAndBike) {
        riderRoot->transform().SetParent(&riderAndBike->transform(), false);
        riderRoot->transform().SetLocalPosition(riderRootLocalPosition_);
        riderRoot->transform().SetLocalRotation(riderRootLocalRotation_);
    }
    // A restart without a crash has no crash collider to remove, and a crash that ran twice
    // has two: remove whatever is there.
    for (engine::BoxCollider* box : crashColliders_)
        if (!box->isDestroyed()) runtime().Destroy(box);
    crashColliders_.clear();
    DisableColliders();
    DisableRigidbodies();
    if (bikeState_) bikeState_->isRagdoll = false;
    for (engine::Rigidbody* b : ragdollJoints) {
        if (!b->isKinematic) {
            b->velocity = glm::vec3(0.0f);
            b->angularVelocity = glm::vec3(0.0f);
        }
        b->isKinematic = true;
        b->interpolation = engine::RigidbodyInterpolation::None;
    }
    SetWheelMaterials(normalMaterial);
    if (engine::Rigidbody* player = PlayerBody()) {
        player->angularDrag = angDrag;
        player->mass = mass;
    }
    ResetRiderPosition();
    ResetBikePosition();
    transform().SetPosition(initialPlayerPos);
    // The exact start rotation: the Euler angles round it, and a restart must start where
    // the level did, to the bit.
    transform().SetRotation(initialPlayerRotation_);
    if (riderCollider) riderCollider->SetEnabled(true);
    if (engine::Rigidbody* player = PlayerBody()) ApplyRidingConstraints(*player);
    if (engine::Rigidbody* own = OwnBody()) ApplyRidingBodySettings(*own);
}

void ragdollController::PrepareRunStart() {
    if (signController_) signController_->ResetSign();
    // The bike waits where the level put it; the one free frame it had after the load or the
    // restart may have turned it by a few billionths of a degree, and by how much depends on
    // where that frame fell between physics steps.
    transform().SetPosition(initialPlayerPos);
    transform().SetRotation(initialPlayerRotation_);
    // The rider and the bike take their start poses too: the idle clip has posed them by how
    // long the player waited, and the bones the hop-on does not move would keep that pose.
    ResetRiderPosition();
    ResetBikePosition();
    if (engine::Rigidbody* player = PlayerBody(); player && player->isKinematic) {
        player->velocity = glm::vec3(0.0f);
        player->angularVelocity = glm::vec3(0.0f);
    }
}

void ragdollController::ApplyRidingConstraints(engine::Rigidbody& body) {
    body.constraints = engine::RigidbodyConstraints::FreezePositionZ | engine::RigidbodyConstraints::FreezeRotationX |
                       engine::RigidbodyConstraints::FreezeRotationY;
}

void ragdollController::ApplyRidingBodySettings(engine::Rigidbody& body) {
    body.SetInertiaTensorRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    body.SetInertiaTensor(glm::vec3(1.0f));
    body.SetCenterOfMass(glm::vec3(0.0f));
    body.angularDrag = 10.0f;
    body.drag = 0.12f;
    body.mass = 1.5f;
}

}  // namespace dirtline
