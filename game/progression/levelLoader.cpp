#include "game/progression/levelLoader.h"

#include "engine/ui/UITweener.h"
#include "game/progression/GameManager.h"

namespace dirtline {

namespace {
constexpr float loadDelay = 0.5f;  // seconds of game time after the music has faded
constexpr const char* mainMenuScene = "Main Menu";
}  // namespace

levelLoader::levelLoader() { Answers("SpinAnimFinished", &levelLoader::SpinAnimFinished); }

void levelLoader::Start() {
    // A level left during a slow-motion ramp or from the pause panel must not carry its time
    // scale into the next scene (the half-second wait below would never end at 0).
    engine::Time::timeScale = 1.0f;
    if (!loadingTween) {
        SpinAnimFinished();
        return;
    }
    loadingTween->AddOnFinished([this] { SpinAnimFinished(); }, true, "levelLoader");
    loadingTween->ResetToBeginning();
    loadingTween->PlayForward();
}

void levelLoader::SpinAnimFinished() {
    if (waiting_) return;
    waiting_ = true;
    StartSequence("LoadOrWait", LoadOrWait());
}

engine::Sequence levelLoader::LoadOrWait() {
    if (GameManager::Instance && GameManager::Instance->menuMusicIsFading)
        co_await engine::Until([] { return !GameManager::Instance || !GameManager::Instance->menuMusicIsFading; });
    co_await engine::Seconds(loadDelay);
    LoadLevel();
}

void levelLoader::LoadLevel() {
    // What the scene left behind is no longer used by anything: let it go before the next
    // scene loads its own.
    runtime().UnloadUnusedAssets();
    GameManager* manager = GameManager::Instance;
    std::string target = manager && !manager->levelToLoad.empty() ? manager->levelToLoad : mainMenuScene;
    if (!runtime().HasScene(target)) {
        // Staying here would leave the player on the loading screen for good.
        LogError("there is no scene \"" + target + "\" to load; opening \"" + mainMenuScene + "\" instead");
        target = mainMenuScene;
    }
    if (runtime().LoadScene(target)) loadedScene = target;
    if (manager) manager->levelToLoad.clear();
}

}  // namespace dirtline
