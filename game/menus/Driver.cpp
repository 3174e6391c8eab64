/*
 * A click resolves the scene name and stops if SceneAvailableOrRefuse turns it down, so
 * hasPlayedBefore is stored only for a scene about to be loaded, either directly or through the
 * loading scene.
 */
#include "game/menus/Driver.h"

#include "game/menus/MenuLooks.h"
#include "game/savedata/GameData.h"
#include "game/savedata/StorageKeys.h"

namespace dirtline {

Driver::Driver() { Answers("OnClick", &Driver::OnClick); }

void Driver::OnClick() {
    const std::string scene = levelName.empty() ? gameObject().name : levelName;
    if (!SceneAvailableOrRefuse(runtime(), scene)) return;
    GameData& data = GameData::Main();
    if (data.GetInt(StorageKeys::hasPlayedBefore) != 1) data.SetInt(StorageKeys::hasPlayedBefore, 1);
    if (shouldUseLoadingScreen) LoadThroughLoadingScene(runtime(), scene);
    else runtime().LoadScene(scene);
}

}  // namespace dirtline
