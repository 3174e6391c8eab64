#pragma once
// Drives the rider-and-bike model's animations that are not tricks: the lean pose scrubbed from
// the bike's pitch and the lean input, the idle, the hop-on and pedal strokes at the start of a
// run, the idle bar-spin, the skid after the finish, the spinning wheels, the head turning in
// spins and flips, and the small yaw of the bike in feeble and smith grinds. On "2. Player",
// beside the bike state and the input manager; the clips play on "riderAndBike".
#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "game/riding/RiderAnimation.h"

namespace engine {
class Animation;
class Rigidbody;
}  // namespace engine

namespace dirtline {

class bikeState;
class inputManager;

class AnimationController : public engine::Component, public RiderAnimation {
public:
    bikeState* bikeState_ = nullptr;
    inputManager* inputManager_ = nullptr;
    engine::Animation* animation = nullptr;
    engine::GameObject* bike = nullptr;  // "riderAndBike"
    float wheelRot = 0.0f;               // accumulated wheel angle, degrees; 360 comes off past 360
    float wheelRotSpeed = 0.0f;          // degrees per frame
    float spinHeadRot = 0.0f;            // added to the neck's local x
    float flipHeadRot = 0.0f;            // added to the neck's local z
    bool _IdleTrickPlaying = false;
    bool hasSkidded = false;
    bool feebleRotationActive = false;
    bool smithRotationActive = false;
    // Rig parts, set by the scene. bikeAnims and spineJoint are carried for the rig's users.
    engine::GameObject* neckJoint = nullptr;
    engine::GameObject* frontWheel = nullptr;
    engine::GameObject* backWheel = nullptr;
    engine::GameObject* bikeAnims = nullptr;
    engine::GameObject* spineJoint = nullptr;
    glm::vec3 bikeRotationVector{0.0f};  // Euler degrees of the grind yaw being applied
    bool wheelsShouldRotate = true;

    AnimationController();

    void StartIdle();
    void StartIdleHopOn() override;
    void Pedal();
    void PlayRandomIdleTrick();
    bool IdleTrickPlaying() const override { return _IdleTrickPlaying; }
    void Skid();
    void Reset();

private:
    // A restart switches the animation back on and starts the idle; a crash switches it off;
    // the first pump of a run starts the idle clip over.
    void RideStarted();
    void RideRestarted();
    void RideCrashed();
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // The "Leaning" frame (0 to 62 steps along the clip) the pose eases towards for this pitch
    // (z Euler angle of the model, degrees) and lean input.
    static float LeanTargetFrame(float pitch, float leanCtrl, bool isManualling, bool bwInAir);
    void AnimateCharacter();
    void HeadRotate();
    void RotateWheels();
    void UpdateGrindYaw();
    void ScrubLeaning(float target, float fade);
    bool Paused() const;

    engine::Sequence RotateBikeForGrinds(int type);
    engine::Sequence ResetBikeForGrinds();
    engine::Sequence SetNotPedalling(float time);
    engine::Sequence StartPedal(float time);
    engine::Sequence SetIsDoingRandomIdleTrick(float time);

    engine::Rigidbody* body_ = nullptr;
};

}  // namespace dirtline
