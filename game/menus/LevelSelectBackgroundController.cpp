/*
 * Changes the level select's background by fading between two sprites. OnEnable finds both by name
 * and takes the wanted picture from GameManager; Update compares it with displayedImage, starts a
 * fade when they differ and writes the new choice back to GameManager.
 */
#include "game/menus/LevelSelectBackgroundController.h"

#include "engine/ui/TweenAlpha.h"
#include "engine/ui/UISprite.h"
#include "game/progression/GameManager.h"

namespace dirtline {

const MenuPicture& LevelSelectBackgroundController::Picture(int world) const {
    // Any world other than 2, 3 or 4 gets woodsTex.
    return world == 4 ? peakTex : world == 3 ? ranchTex : world == 2 ? canyonTex : woodsTex;
}

void LevelSelectBackgroundController::Show(engine::UISprite* widget, int world) const {
    if (!widget) return;
    const MenuPicture& p = Picture(world);
    widget->spriteName = p.sprite;
    // Alpha is kept, because the fades in Update drive it.
    widget->color = glm::vec4(glm::vec3(p.tint), widget->color.w);
}

void LevelSelectBackgroundController::OnEnable() {
    auto find = [](const char* name) -> engine::UISprite* {
        engine::GameObject* o = engine::GameObject::Find(name);
        return o ? o->GetComponent<engine::UISprite>() : nullptr;
    };
    background = find("Background Sprite");
    background2 = find("Background Sprite 2");
    if (GameManager::Instance) currentTarget = GameManager::Instance->LevelSelectBackgroundType;
    if (firstChange) Show(background, displayedImage);
}

void LevelSelectBackgroundController::Update() {
    // A target outside 1 to 4 falls back to the picture already shown, so nothing changes.
    if (currentTarget < 1 || currentTarget > 4) currentTarget = displayedImage;
    if (currentTarget != displayedImage) {
        const float seconds = firstChange ? 0.0f : kFadeSeconds;
        if (background) {
            // Only the first sprite's alpha is animated. With displayedPanel at 2 it takes the new
            // picture and fades in; otherwise the second sprite takes the picture and the first
            // fades out. The new picture thus goes on the sprite not currently counted as
            // displayed.
            if (displayedPanel == 2) {
                Show(background, currentTarget);
                auto* fade = engine::TweenAlpha::Begin(background->gameObject(), seconds, 1.0f);
                fade->from = 0.0f;
                displayedPanel = 1;
            } else {
                Show(background2, currentTarget);
                auto* fade = engine::TweenAlpha::Begin(background->gameObject(), seconds, 0.0f);
                fade->from = 1.0f;
                displayedPanel = 2;
            }
        }
        displayedImage = currentTarget;
        if (GameManager::Instance) GameManager::Instance->LevelSelectBackgroundType = currentTarget;
    }
    // Only what the screen opens on is shown without a fade.
    firstChange = false;
}

}  // namespace dirtline
