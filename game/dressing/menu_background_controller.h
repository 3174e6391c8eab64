#pragma once
// The main menu's backdrop: the scenery of the furthest world the player has opened, built
// behind the rider when the menu is made. With all five worlds open the woods come back.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace dirtline {

class menu_background_controller : public engine::Component {
public:
    int backgroundType = 1;  // 1 woods, 2 canyon, 3 ranch, 4 peak
    // Where each backdrop stands, in the menu stage's space (the rider stands at the origin,
    // the camera looks along +z).
    glm::vec3 woodlandPosition{0.0f, 0.0f, 60.0f};
    glm::vec3 desertPosition{0.0f, 0.0f, 60.0f};
    glm::vec3 ranchPosition{0.0f, 0.0f, 60.0f};
    glm::vec3 mountainPosition{0.0f, 0.0f, 60.0f};

    // The backdrop the game data asks for: "unlockWorld5" → 1, else 4, 3, 2 by the highest
    // world flag set, else 1.
    static int ChosenBackground();
    // The name of the backdrop object of a type ("1. Woodland Background" …); empty for others.
    static const char* BackdropName(int type);

    // Picks the backdrop and builds it at its position; once. The scene's builder calls it as it
    // adds the controller, so the backdrop is part of the scene from its first frame.
    void PlaceBackdrop();

private:
    bool placed_ = false;
};

}  // namespace dirtline
