#pragma once
// A pumping-tutorial volume on a down slope: inside it pump must be held. A reminder volume
// shows the pump reminder when the bike comes in without pump held.
#include "engine/core/Engine.h"
#include "game/tutorials/TutorialLinks.h"

namespace dirtline {

class tutorialOneController;

class pumpColliderController : public engine::Component {
public:
    bool isAReminder = false;  // set in the scene
    bool shouldDisplayMessageOne = false;
    bool shouldDisplayMessageTwo = false;
    tutorialOneController* controller = nullptr;  // on "Level"

private:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void LateUpdate() override;
    TutorialLinks links;
};

}  // namespace dirtline
