#pragma once
// Start-up, once per process, when the first scene starts: 60 frames per second, the social and
// cloud layers, the one-time copy of older settings into the game data, sign-in, then the saved
// data, then "Main Menu". Whatever sign-in answers, the data is loaded and the menu opens.
#include <functional>
#include <memory>

#include "engine/core/Engine.h"

namespace dirtline {

class gameInit : public engine::Component {
public:
    // Connections to the social and cloud layers. Until those are built, initialising does
    // nothing and sign-in is answered at once, with success, by the local stand-in.
    std::function<void(bool debugLogging)> initializeSocial;  // CorvidSocial.Initialize
    std::function<void()> initializeCloud;                    // CorvidCloud.Initialize, longest play time wins
    std::function<void(std::function<void(bool)>)> authenticate = LocalAuthenticate;  // CorvidSocial.Authenticate

    // What start-up has got through, for the log and the tests.
    bool signInAnswered = false;
    bool signedIn = false;
    bool dataLoaded = false;

    static void LocalAuthenticate(std::function<void(bool)> done) { done(true); }

private:
    void Start() override;
    // This component lives on the game manager's object for the whole run. Once the saved data
    // is in, the device's copy is written when the game goes to the background and when it
    // closes (the runtime's shutdown), so menu choices and counters are never lost with the
    // window. Before the load there is nothing of the player's to write.
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;
    void KeepDataOnDevice();
    void SignedIn(bool success);
    void DataLoaded();
    // Gone with the component, so a late answer from a layer finds nothing to touch.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace dirtline
