#pragma once
// A trick tutorial's finish: once the last challenge is done, ends the tutorial, records it as
// done under its scene's key and shows the closing card.
#include "engine/core/Engine.h"
#include "game/tutorials/TutorialLinks.h"

namespace dirtline {

class trickTutorialController;
class EndOfLevelController;

class endOfTrickTutorialCollider : public engine::Component {
public:
    bool shouldEndLevel = false;
    trickTutorialController* controller = nullptr;          // on "Level"
    EndOfLevelController* endOfLevelController = nullptr;  // on "2. Player"

private:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void LateUpdate() override;
    TutorialLinks links;
};

}  // namespace dirtline
