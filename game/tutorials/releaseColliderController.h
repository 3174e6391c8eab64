#pragma once
// A pumping-tutorial volume on an up slope: the first one the bike reaches after the opening
// card runs the release lesson, its three cards one after another.
#include "engine/core/Engine.h"
#include "game/tutorials/TutorialLinks.h"

namespace dirtline {

class tutorialOneController;

class releaseColliderController : public engine::Component {
public:
    bool shouldDisplay = false;
    tutorialOneController* controller = nullptr;  // on "Level"

private:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void LateUpdate() override;
    TutorialLinks links;
};

}  // namespace dirtline
