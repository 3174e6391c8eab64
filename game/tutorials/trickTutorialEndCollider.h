#pragma once
// A trick tutorial's volume after the landing of a jump: the end of the attempt, where the
// lesson checks the trick.
#include "engine/core/Engine.h"
#include "game/tutorials/TutorialLinks.h"

namespace dirtline {

class trickTutorialController;

class trickTutorialEndCollider : public engine::Component {
public:
    bool shouldDisplay = false;
    trickTutorialController* controller = nullptr;  // on "Level"

private:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void LateUpdate() override;
    TutorialLinks links;
};

}  // namespace dirtline
