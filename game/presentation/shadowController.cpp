/*
 * Start finds the projector and the object to follow, and LateUpdate then moves the projector with
 * that object. Enable and Disable only switch the projector, so the position keeps following while
 * the shadow is hidden.
 */
#include "game/presentation/shadowController.h"

#include <string>

#include "engine/render/Projector.h"

namespace dirtline {

namespace {
constexpr const char* riderHip = "HipControl";
constexpr const char* bikeBody = "Bike";
constexpr int followRider = 1;
}  // namespace

shadowController::shadowController() {
    Answers("Enable", &shadowController::Enable);
    Answers("Disable", &shadowController::Disable);
}

void shadowController::Start() {
    proj = GetComponent<engine::Projector>();
    GO = engine::GameObject::Find(riderOrBike == followRider ? riderHip : bikeBody);
    if (!GO) LogWarning(std::string("the shadow has nothing to follow: no \"") + (riderOrBike == followRider ? riderHip : bikeBody) + "\"");
    shouldDisplayShadows = true;
    // The projector keeps the way it was set up pointing: down onto the ground.
    downward_ = transform().rotation();
}

// Does nothing before Start has run, as proj is still null and shouldDisplayShadows false by
// default.
void shadowController::Enable() {
    if (shouldDisplayShadows && proj) proj->SetEnabled(true);
}

void shadowController::Disable() {
    if (shouldDisplayShadows && proj) proj->SetEnabled(false);
}

void shadowController::LateUpdate() {
    if (!GO) return;
    // The height is added along world y, so a followed object at y 2 puts the projector at y 5 by
    // default.
    transform().SetPosition(GO->transform().position() + glm::vec3(0.0f, shadowHeight, 0.0f));
    transform().SetRotation(downward_);
}

}  // namespace dirtline
