#pragma once
// A button that opens a scene: levelName, or when that is empty the button's own name (a
// button named "tutorial_1" opens that scene). A scene the game does not have is turned down
// with a message and the menu stays as it is.
#include <string>

#include "engine/core/Engine.h"

namespace dirtline {

class Driver : public engine::Component {
public:
    std::string levelName;
    bool shouldUseLoadingScreen = true;

    Driver();
    void OnClick();
};

}  // namespace dirtline
