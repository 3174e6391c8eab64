#include "game/scenes/GameScenes.h"

#include "game/scenes/DemoScene.h"

namespace dirtline {

void RegisterGameScenes(engine::Runtime& runtime) { runtime.RegisterScene("demo", BuildDemoScene); }

std::string StartupSceneName() { return "demo"; }

}  // namespace dirtline
