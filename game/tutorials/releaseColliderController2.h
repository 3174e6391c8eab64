#pragma once
// A pumping-tutorial volume on an up slope that tells the player to let go of pump: at once,
// or, when set to, only as a reminder to a player who comes in still holding it.
#include "engine/core/Engine.h"
#include "game/tutorials/TutorialLinks.h"

namespace dirtline {

class tutorialOneController;

class releaseColliderController2 : public engine::Component {
public:
    bool onlyDisplayIfPumpIsHeld = false;  // set in the scene
    bool shouldDisplay = false;
    tutorialOneController* controller = nullptr;  // on "Level"

private:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void LateUpdate() override;
    TutorialLinks links;
};

}  // namespace dirtline
