#include "game/scenes/StartupScene.h"

#include <memory>

#include "engine/ui/UI.h"

#include "game/corvid-utilities/cloudsave/CorvidCloud.h"
#include "game/corvid-utilities/cloudsave/CorvidCloudSavedGamesImplementation.h"
#include "game/corvid-utilities/cloudsave/CorvidCloudStatusDisplay.h"
#include "game/corvid-utilities/cloudsave/CorvidGameDataCloud.h"
#include "game/corvid-utilities/core/CorvidPauseListener.h"
#include "game/corvid-utilities/social/CorvidSocial.h"
#include "game/corvid-utilities/social/CorvidSocialLocalImplementation.h"
#include "game/progression/GameManager.h"
#include "game/progression/gameInit.h"
#include "game/savedata/GameData.h"

namespace dirtline {

namespace {

constexpr int statusPaintOrder = 1000;  // over every scene's own screen
const glm::vec3 statusCorner{520.0f, -310.0f, 0.0f};

// "SAVE", "LOAD" or "DELETE" with a spinning icon in the bottom corner while the cloud copy is
// being worked on. Made once, with the first scene, and kept for the whole run.
void BuildCloudStatusOverlay(engine::Runtime& runtime) {
    engine::GameObject* root = runtime.CreateObject("Cloud Status");
    root->AddComponent<engine::UIRoot>()->paintOrder = statusPaintOrder;
    engine::GameObject* group = runtime.CreateObject("Status", &root->transform());
    group->transform().SetLocalPosition(statusCorner);
    auto* panel = group->AddComponent<engine::UIPanel>();
    panel->alpha = 0.0f;
    engine::GameObject* iconObject = runtime.CreateObject("Icon", &group->transform());
    iconObject->transform().SetLocalPosition(glm::vec3(70.0f, 0.0f, 0.0f));
    auto* icon = iconObject->AddComponent<engine::UISprite>();
    icon->spriteName = "restart_button";
    icon->SetDimensions(48.0f, 48.0f);
    engine::GameObject* textObject = runtime.CreateObject("Text", &group->transform());
    auto* text = textObject->AddComponent<engine::UILabel>();
    text->fontSize = 24.0f;
    text->SetDimensions(120.0f, 32.0f);

    auto* display = root->AddComponent<CorvidUtilities::CloudSave::CorvidCloudStatusDisplay>();
    display->canvasGroup = panel;
    display->text = text;
    display->icon = icon;
}

}  // namespace

void BuildStartupScene(engine::Runtime& runtime) {
    engine::GameObject* manager = runtime.CreateObject("GameManager");
    manager->AddComponent<GameManager>();
    gameInit* init = manager->AddComponent<gameInit>();

    // Sign-in and the cloud copy go through the game services; a conflict between two
    // copies of the saved data keeps the one with the longest played time.
    using namespace CorvidUtilities;
    Core::CorvidPauseListener::Ensure(runtime);
    BuildCloudStatusOverlay(runtime);
    init->initializeSocial = [](bool debugLogging) {
        Social::CorvidSocial::Initialize(std::make_shared<Social::CorvidSocialLocalImplementation>(debugLogging));
    };
    init->initializeCloud = [] {
        CloudSave::CorvidCloud::Initialize(std::make_shared<CloudSave::CorvidCloudSavedGamesImplementation>(
            engine::SavedGameConflictStrategy::UseLongestPlaytime));
        GameData::cloud = &CloudSave::CorvidGameDataCloud::Instance();
    };
    init->authenticate = [](std::function<void(bool)> done) { Social::CorvidSocial::Authenticate(std::move(done)); };
}

}  // namespace dirtline
