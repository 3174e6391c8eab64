#include "game/scenes/MenuScenes.h"

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/GameServicesStore.h"
#include "game/achievements/AchievementManager.h"
#include "game/corvid-utilities/leaderboards/CorvidLeaderboards.h"
#include "game/corvid-utilities/core/CorvidPauseListener.h"
#include "game/corvid-utilities/social/CorvidSocial.h"
#include "game/corvid-utilities/social/CorvidSocialLocalImplementation.h"
#include "game/dressing/MainMenuShadowAdjust.h"
#include "game/dressing/atlasSwitcher.h"
#include "game/dressing/menu_background_controller.h"
#include "game/menus/MenuHooks.h"
#include "game/menus/MenuScreens.h"
#include "game/presentation/LevelMusicController.h"
#include "game/presentation/MusicManager.h"
#include "game/presentation/menuMusicInit.h"
#include "game/progression/GameManager.h"
#include "game/scenes/PlayerRig.h"

namespace dirtline {

namespace {

using engine::GameObject;
using engine::Runtime;

// The menus reach the game services through the sign-in layer and its leaderboards.
void ConnectGameServices() {
    namespace Social = CorvidUtilities::Social;
    MenuHooks::isSignedIn = [] { return Social::CorvidSocial::IsSignedIn(); };
    MenuHooks::signIn = [](std::function<void(bool)> done) { Social::CorvidSocial::SignIn(std::move(done)); };
    MenuHooks::showAchievements = [] { engine::GameServicesStore::Main().achievements().ShowAchievementsUI(); };
    MenuHooks::showLeaderboard = [](const std::string& id) {
        if (id.empty()) Social::Leaderboards::CorvidLeaderboards::ShowLeaderboardUI(std::function<void(bool)>{});
        else
            Social::Leaderboards::CorvidLeaderboards::ShowLeaderboardUI(
                id, engine::LeaderboardTimeSpan::AllTime, std::function<void(engine::GameServicesUIStatus)>{});
    };
}

// Every menu scene brings the menu music (the run keeps the first one) and starts it when
// music is on; the main menu also has its ambience.
void MenuAudio(Runtime& rt, bool withAmbience) {
    auto& sounds = rt.Service<engine::AudioSystem>().sounds;
    GameObject* music = rt.CreateObject("Menu Music");
    auto* source = music->AddComponent<engine::AudioSource>();
    source->clip = sounds.Get("menu_music");
    source->loop = true;
    music->AddComponent<MusicManager>()->menuMusic = source;
    rt.CreateObject("Menu Music Init")->AddComponent<menuMusicInit>();
    if (!withAmbience) return;
    GameObject* ambience = rt.CreateObject("Menu Ambience");
    auto* controller = ambience->AddComponent<LevelMusicController>();
    controller->ambience = ambience->AddComponent<engine::AudioSource>();
    controller->ambience->clip = sounds.Get("ambience");
    controller->ambience->volume = 0.35f;
    controller->ambience->loop = true;
}

// A menu opened directly (as during development) still has the game manager of a run, and the
// sign-in start-up would have set going: without it the achievements and leaderboards buttons
// ask a sign-in layer that was never begun, which answers "no" and brings nothing up.
void EnsureGameManager(Runtime& rt) {
    if (!GameManager::Instance) rt.CreateObject("GameManager")->AddComponent<GameManager>();
    namespace Social = CorvidUtilities::Social;
    if (Social::CorvidSocial::_isInitialized) return;
    CorvidUtilities::Core::CorvidPauseListener::Ensure(rt);
    Social::CorvidSocial::Initialize(
        std::make_shared<Social::CorvidSocialLocalImplementation>(engine::Application::isDevelopmentBuild));
}

// The rider of the main menu: the game's rider and bike, standing still (no body of it moves).
RiderModelMaker MenuRider() {
    RiderModelMaker maker;
    maker.build = [](Runtime& rt, const glm::vec3& at) {
        GameObject* rider = BuildPlayerRig(rt, at + glm::vec3(0.0f, kRigWheelRadius, 0.0f));
        for (auto* body : rider->GetComponentsInChildren<engine::Rigidbody>(true)) {
            body->isKinematic = true;
            body->useGravity = false;
        }
        return rider;
    };
    maker.applyRiderLook = [](GameObject& o, int look) { ApplyRiderLook(o, look); };
    maker.applyBikePaint = [](GameObject& o, int paint) { ApplyBikePaint(o, paint); };
    return maker;
}

}  // namespace

void BuildMainMenuScene(Runtime& rt) {
    EnsureGameManager(rt);
    ConnectGameServices();
    MenuAudio(rt, true);
    rt.CreateObject("Atlas Switcher")->AddComponent<atlasSwitcher>();  // goes again when one lives on
    GameObject* dressing = rt.CreateObject("Menu Background");
    dressing->AddComponent<menu_background_controller>()->PlaceBackdrop();
    dressing->AddComponent<MainMenuShadowAdjust>();
    BuildMainMenuScreen(rt, MenuRider());
    AchievementManager::AddToScene(rt);
}

void BuildDifficultySelectScene(Runtime& rt) {
    EnsureGameManager(rt);
    rt.CreateObject("Atlas Switcher")->AddComponent<atlasSwitcher>();
    ConnectGameServices();
    MenuAudio(rt, false);
    BuildDifficultySelectScreen(rt);
}

void BuildLevelSelectScene(Runtime& rt) {
    EnsureGameManager(rt);
    rt.CreateObject("Atlas Switcher")->AddComponent<atlasSwitcher>();
    ConnectGameServices();
    MenuAudio(rt, false);
    BuildLevelSelectScreen(rt);
}

}  // namespace dirtline
