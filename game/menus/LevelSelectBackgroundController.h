#pragma once
// The level select's background: one of the four environment pictures (woods, canyon, ranch,
// peak) on two stacked widgets, "Background Sprite" over "Background Sprite 2". A change
// cross-fades by animating only the upper one. The screen opens on its picture without a
// fade; every change is remembered by the game manager for the next visit.
#include "engine/core/Engine.h"
#include "game/menus/MenuLooks.h"

namespace engine {
class UISprite;
}

namespace dirtline {

class LevelSelectBackgroundController : public engine::Component {
public:
    static constexpr float kFadeSeconds = 0.5f;

    engine::UISprite* background = nullptr;   // the upper widget
    engine::UISprite* background2 = nullptr;  // the lower widget
    MenuPicture woodsTex, canyonTex, ranchTex, peakTex;
    int displayedPanel = 1;
    int displayedImage = 1;
    int currentTarget = 1;
    bool firstChange = true;

    void UpdateTarget(int world) { currentTarget = world; }
    const MenuPicture& Picture(int world) const;

private:
    void OnEnable() override;
    void Update() override;
    void Show(engine::UISprite* widget, int world) const;
};

}  // namespace dirtline
