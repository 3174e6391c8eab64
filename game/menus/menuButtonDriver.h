#pragma once
// The menu button of the world and level screens: released, it goes one screen back through
// the loading scene (the level select to the worlds, the worlds to the main menu, anywhere
// else to the level select). The device's back key does the same.
#include "engine/core/Engine.h"

namespace engine {
class VirtualButton;
}

namespace dirtline {

class menuButtonDriver : public engine::Component {
public:
    engine::VirtualButton* button = nullptr;  // found on this object when the scene starts
    // Chooses the scene by the current one and opens the loading scene.
    void Go();

private:
    void Start() override;
    void Update() override;
};

}  // namespace dirtline
