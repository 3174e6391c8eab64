#include "game/scenes/StartupScene.h"

#include "game/progression/GameManager.h"
#include "game/progression/gameInit.h"

namespace dirtline {

void BuildStartupScene(engine::Runtime& runtime) {
    engine::GameObject* manager = runtime.CreateObject("GameManager");
    manager->AddComponent<GameManager>();
    manager->AddComponent<gameInit>();
}

}  // namespace dirtline
