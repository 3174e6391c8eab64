#pragma once
// A pumping-tutorial volume above a landing: coming in without pump held shows the dive
// reminder.
#include "engine/core/Engine.h"
#include "game/tutorials/TutorialLinks.h"

namespace dirtline {

class tutorialOneController;

class diveColliderController : public engine::Component {
public:
    bool shouldDisplay = false;
    tutorialOneController* controller = nullptr;  // on "Level"

private:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void LateUpdate() override;
    TutorialLinks links;
};

}  // namespace dirtline
