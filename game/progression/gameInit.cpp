/*
 * Runs start-up as a chain of callbacks: Start prepares the layers and asks for sign-in, SignedIn
 * starts the data load, and DataLoaded opens the menu. Each step sets a flag, and dataLoaded also
 * holds back the device writes until there is data to keep. The sign-in and load callbacks carry a
 * weak pointer to alive_, as either may answer late.
 */
#include "game/progression/gameInit.h"

#include <string>

#include "engine/platform/PreferenceStore.h"
#include "game/progression/GameManager.h"
#include "game/savedata/GameData.h"
#include "game/savedata/StorageKeys.h"

namespace dirtline {

namespace {
constexpr int startupFrameRate = 60;
constexpr const char* mainMenuScene = "Main Menu";
}  // namespace

void gameInit::Start() {
    engine::Application::targetFrameRate = startupFrameRate;
    if (initializeSocial) initializeSocial(engine::Application::isDevelopmentBuild);
    if (initializeCloud) initializeCloud();
    if (!engine::PlayerPrefs::HasKey(StorageKeys::HasTransferredPlayerPrefs)) GameData::TransferPlayerPrefs();

    // The lambda holds this as a raw pointer; the weak pointer expires with the component and is
    // tested before this is used.
    std::weak_ptr<bool> alive = alive_;
    auto answer = [this, alive](bool success) {
        if (!alive.expired()) SignedIn(success);
    };
    // With no sign-in function the answer is a failure, which still leads on to the data load and
    // the menu.
    if (authenticate) authenticate(answer);
    else answer(false);
}

void gameInit::SignedIn(bool success) {
    if (signInAnswered) return;  // a layer that answers twice starts the data load once
    signInAnswered = true;
    signedIn = success;
    LogInfo(success ? "signed in" : "not signed in; playing on the device's data");
    std::weak_ptr<bool> alive = alive_;
    GameData::Load([this, alive] {
        if (!alive.expired()) DataLoaded();
    });
}

void gameInit::DataLoaded() {
    dataLoaded = true;
    // The game manager woke before the saved data was in.
    if (GameManager::Instance) GameManager::Instance->ReadWorldUnlocks();
    runtime().LoadScene(mainMenuScene);
}

void gameInit::OnApplicationPause(bool paused) {
    if (paused) KeepDataOnDevice();
}

void gameInit::OnDestroy() { KeepDataOnDevice(); }

void gameInit::KeepDataOnDevice() {
    if (!dataLoaded) return;
    std::string bytes;
    GameData::TrySaveLocalData({}, bytes);
}

}  // namespace dirtline
