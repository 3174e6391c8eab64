#pragma once
// Brings in a trick tutorial's cards before each attempt: while the bike waits at the start
// with no challenge set and no card up, the next card. It has no volume behaviour.
#include "engine/core/Engine.h"
#include "game/tutorials/TutorialLinks.h"

namespace dirtline {

class trickTutorialController;

class trickTutorialStartCollider : public engine::Component {
public:
    trickTutorialController* controller = nullptr;  // on "Level"

private:
    void Start() override;
    void LateUpdate() override;
    TutorialLinks links;
};

}  // namespace dirtline
