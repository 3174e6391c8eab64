#pragma once
// The pumping tutorial's finish: ends the tutorial, shows the closing card and records
// "Tutorial 1" as done.
#include "engine/core/Engine.h"
#include "game/tutorials/TutorialLinks.h"

namespace dirtline {

class tutorialOneController;
class EndOfLevelController;

class endOfTutorialOneCollider : public engine::Component {
public:
    bool shouldDisplay = false;
    EndOfLevelController* endOfLevelController = nullptr;  // on "2. Player"
    tutorialOneController* controller = nullptr;  // on "Level"

private:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void LateUpdate() override;
    TutorialLinks links;
};

}  // namespace dirtline
