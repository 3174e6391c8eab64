/*
 * Polls its on-screen button and the back key every frame and, when either is released, works out
 * the previous screen from the active scene's name. Go() resets fields of the shared GameManager
 * before it asks for the loading scene. Without a GameManager the resets are skipped and the scene
 * still changes.
 */
#include "game/menus/menuButtonDriver.h"

#include "engine/input/Input.h"
#include "engine/input/VirtualButton.h"
#include "game/menus/GameServicesScreen.h"
#include "game/menus/MenuLooks.h"
#include "game/progression/GameManager.h"

namespace dirtline {

void menuButtonDriver::Start() {
    // A button assigned beforehand is kept; the lookup only fills an empty field.
    if (!button) button = GetComponent<engine::VirtualButton>();
}

void menuButtonDriver::Update() {
    // A game-services screen over the menu takes the back key and the touches.
    if (GameServicesScreen::IsOpen()) return;
    if ((button && button->releasedThisFrame) || engine::Input::backKeyUp()) Go();
}

void menuButtonDriver::Go() {
    GameManager* gm = GameManager::Instance;
    const std::string& current = runtime().activeSceneName();
    std::string target;
    if (current == "Difficulty Select") {
        target = "Main Menu";
    } else if (current == "New Level Select") {
        target = "Difficulty Select";
        if (gm) {
            gm->LevelSelectBackgroundType = 1;
            gm->lastPlayedLevel.clear();
        }
    } else {
        target = "New Level Select";
        if (gm) {
            gm->panelPosition = glm::vec3(0.0f);
            gm->clippingPanelPosition = glm::vec2(0.0f);
            gm->springPanelPosition.x = 0.0f;
            gm->springPanelPosition.y = 0.0f;
        }
    }
    LoadThroughLoadingScene(runtime(), target);
}

}  // namespace dirtline
