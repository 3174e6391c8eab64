/*
 * Derives both the saved completion key and the scene to open from the object's own name. The tick
 * is set once at start; a tap leaves the chosen scene in the shared GameManager before the loading
 * scene is requested.
 */
#include "game/menus/tutorialButtonDriver.h"

#include "game/menus/MenuHooks.h"
#include "game/menus/MenuLooks.h"
#include "game/progression/GameManager.h"
#include "game/savedata/GameData.h"

namespace dirtline {

namespace {
constexpr const char* entryPrefix = "Tutorial ";
constexpr const char* scenePrefix = "tutorial_";
constexpr int tutorialCount = 5;
constexpr const char* tickObject = "Tick";
constexpr const char* loadingScene = "Loading Scene";
}  // namespace

tutorialButtonDriver::tutorialButtonDriver() { Answers("OnClick", &tutorialButtonDriver::OnClick); }

std::string tutorialButtonDriver::SceneFor(const std::string& entryName) {
    // The whole name has to match, so "Tutorial 6" or "Tutorial 12" gives an empty string.
    for (int n = 1; n <= tutorialCount; ++n)
        if (entryName == entryPrefix + std::to_string(n)) return scenePrefix + std::to_string(n);
    return {};
}

void tutorialButtonDriver::Start() {
    engine::Transform* tick = transform().Find(tickObject);
    if (!tick) return;
    const bool completed = GameData::Main().GetInt(gameObject().name, 0) == 1;
    tick->gameObject().SetActive(completed);
}

void tutorialButtonDriver::OnClick() {
    const std::string scene = SceneFor(gameObject().name);
    if (!scene.empty()) {
        // Tested before anything changes, so a refusal leaves levelToLoad and the music as they
        // were.
        if (!SceneAvailableOrRefuse(runtime(), scene)) return;
        if (GameManager::Instance) GameManager::Instance->levelToLoad = scene;
    }
    if (MenuHooks::stopMenuMusic) MenuHooks::stopMenuMusic();
    runtime().LoadScene(loadingScene);
}

}  // namespace dirtline
