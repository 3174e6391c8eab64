#pragma once
// One entry of the tutorial select, on the object "Tutorial 1" to "Tutorial 5": its child
// "Tick" shows once that tutorial has been completed (the game data holds 1 under the
// entry's name), and a tap fades the menu music out and opens the tutorial through the
// loading scene. A tutorial the game has no scene for is turned down and the menu stays.
#include <string>

#include "engine/core/Engine.h"

namespace dirtline {

class tutorialButtonDriver : public engine::Component {
public:
    tutorialButtonDriver();
    void OnClick();

    // "tutorial_1" for "Tutorial 1" ... "tutorial_5" for "Tutorial 5"; empty for any other name.
    static std::string SceneFor(const std::string& entryName);

private:
    void Start() override;
};

}  // namespace dirtline
