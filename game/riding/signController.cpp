#include "game/riding/signController.h"

#include "engine/physics/Rigidbody.h"
#include "engine/input/Input.h"

namespace dirtline {

void signController::Awake() {
    body_ = GetComponent<engine::Rigidbody>();
    initPos = body_ ? body_->position() : transform().position();
    initRot = transform().eulerAngles();
    initRotation_ = transform().rotation();
    recorded_ = true;
    // It stands on the ground until the bike hits it: asleep, it does not settle on the
    // ground by a fraction of a millimetre over the first seconds, so a run starts with it
    // where it stood whenever the first pump comes.
    if (body_) body_->Sleep();
}

void signController::Update() {
    if (engine::Input::GetKeyUp("u")) ResetSign();
}

void signController::ResetSign() {
    if (!recorded_) return;
    if (!body_) {
        transform().SetPosition(initPos);
        transform().SetEulerAngles(initRot);
        return;
    }
    body_->angularVelocity = glm::vec3(0.0f);
    body_->velocity = glm::vec3(0.0f);
    const glm::quat upright = initRotation_;
    body_->SetPosition(initPos);
    // Turned back by a physics move; the pose is also set at once, so a sign knocked over and
    // still tumbling stands up on this very step instead of keeping its tilt.
    body_->SetRotation(upright);
    body_->MoveRotation(upright);
    body_->Sleep();
}

}  // namespace dirtline
