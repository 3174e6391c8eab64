#pragma once
// The fixed picture behind the world buttons, chosen by the furthest world opened (the
// fifth world keeps the fourth's picture).
#include "engine/core/Engine.h"
#include "game/menus/MenuLooks.h"

namespace engine {
class UISprite;
}

namespace dirtline {

class DifficultySelectBackgroundController : public engine::Component {
public:
    MenuPicture w1, w2, w3, w4;
    int shown = 0;  // 1 to 4 once enabled

    // 1 to 4 by the stored world unlocks.
    static int PictureForProgress();

private:
    void OnEnable() override;
};

}  // namespace dirtline
