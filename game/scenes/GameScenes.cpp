#include "game/scenes/GameScenes.h"

#include "game/scenes/AnimGalleryScene.h"
#include "game/scenes/DemoScene.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/MenuScenes.h"
#include "game/scenes/StartupScene.h"
#include "game/menus/GameServicesScreen.h"
#include "game/progression/SceneFlow.h"

namespace dirtline {

void RegisterGameScenes(engine::Runtime& runtime) {
    // The run's way through the scenes is kept from the first scene on.
    runtime.Service<SceneFlow>();
    // The game services' achievements and leaderboard views are the game's own screens.
    GameServicesScreen::Install();
    runtime.RegisterScene(startupSceneName, BuildStartupScene);
    runtime.RegisterScene(mainMenuSceneName, BuildMainMenuScene);
    runtime.RegisterScene(difficultySelectSceneName, BuildDifficultySelectScene);
    runtime.RegisterScene(levelSelectSceneName, BuildLevelSelectScene);
    runtime.RegisterScene(loadingSceneName, BuildLoadingScene);
    runtime.RegisterScene(forwardingSceneName, BuildForwardingScene);
    runtime.RegisterScene("demo", BuildDemoScene);
    runtime.RegisterScene("anim-gallery", BuildAnimGalleryScene);
    // "test_track" and every level scene whose file is in content/levels. The 50 levels and
    // the five tutorials are known to the menus by name; one without its file is refused there.
    RegisterLevelScenes(runtime);
}

std::string StartupSceneName() { return startupSceneName; }

}  // namespace dirtline
