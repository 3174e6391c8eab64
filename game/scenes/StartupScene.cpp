#include "game/scenes/StartupScene.h"

#include <memory>

#include "game/corvid-utilities/cloudsave/CorvidCloud.h"
#include "game/corvid-utilities/cloudsave/CorvidCloudGoogleImplementation.h"
#include "game/corvid-utilities/cloudsave/CorvidGameDataCloud.h"
#include "game/corvid-utilities/core/CorvidPauseListener.h"
#include "game/corvid-utilities/social/CorvidSocial.h"
#include "game/corvid-utilities/social/CorvidSocialGoogleImplementation.h"
#include "game/progression/GameManager.h"
#include "game/progression/gameInit.h"
#include "game/savedata/GameData.h"

namespace dirtline {

void BuildStartupScene(engine::Runtime& runtime) {
    engine::GameObject* manager = runtime.CreateObject("GameManager");
    manager->AddComponent<GameManager>();
    gameInit* init = manager->AddComponent<gameInit>();

    // Sign-in and the cloud copy go through the game services; a conflict between two
    // copies of the saved data keeps the one with the longest played time.
    using namespace CorvidUtilities;
    Core::CorvidPauseListener::Ensure(runtime);
    init->initializeSocial = [](bool debugLogging) {
        Social::CorvidSocial::Initialize(std::make_shared<Social::GooglePlay::CorvidSocialGoogleImplementation>(debugLogging));
    };
    init->initializeCloud = [] {
        CloudSave::CorvidCloud::Initialize(std::make_shared<CloudSave::CorvidCloudGoogleImplementation>(
            engine::SavedGameConflictStrategy::UseLongestPlaytime));
        GameData::cloud = &CloudSave::CorvidGameDataCloud::Instance();
    };
    init->authenticate = [](std::function<void(bool)> done) { Social::CorvidSocial::Authenticate(std::move(done)); };
}

}  // namespace dirtline
