#pragma once
// On every button of the pause, crash and end-of-level panels: a click is handed to the
// player's input manager by the button's own name ("resumeButton" resumes, "restartButtonLarge"
// restarts, "levelSelectButton" leaves for the level select, ...). On the last level of its
// list the next-level button starts out disabled.
#include <string>

#include "engine/core/Engine.h"

namespace dirtline {

class inputManager;

class pauseButtonsController : public engine::Component {
public:
    engine::GameObject* playerObject = nullptr;
    inputManager* inputManager_ = nullptr;

    pauseButtonsController();
    void OnClick();
    // The input-manager handler a button of this name calls; empty for none.
    static std::string HandlerFor(const std::string& buttonName);

private:
    void Start() override;
};

}  // namespace dirtline
