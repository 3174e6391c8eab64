/*
 * Each time it is enabled, picks one of four pictures from the stored world unlocks and puts its
 * sprite and tint on the UISprite beside it.
 */
#include "game/menus/DifficultySelectBackgroundController.h"

#include "engine/ui/UISprite.h"
#include "game/savedata/GameData.h"
#include "game/savedata/StorageKeys.h"

namespace dirtline {

int DifficultySelectBackgroundController::PictureForProgress() {
    GameData& data = GameData::Main();
    // Tested from the highest world down: with worlds 2 and 3 unlocked the answer is 3.
    if (data.GetInt(StorageKeys::UnlockWorld(4)) == 1) return 4;
    if (data.GetInt(StorageKeys::UnlockWorld(3)) == 1) return 3;
    if (data.GetInt(StorageKeys::UnlockWorld(2)) == 1) return 2;
    return 1;
}

void DifficultySelectBackgroundController::OnEnable() {
    shown = PictureForProgress();
    const MenuPicture& p = shown == 4 ? w4 : shown == 3 ? w3 : shown == 2 ? w2 : w1;
    if (auto* sprite = GetComponent<engine::UISprite>()) {
        sprite->spriteName = p.sprite;
        // Only the colour is replaced; the sprite keeps its own alpha.
        sprite->color = glm::vec4(glm::vec3(p.tint), sprite->color.w);
    }
}

}  // namespace dirtline
