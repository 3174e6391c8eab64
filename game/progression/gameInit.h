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
    void SignedIn(bool success);
    void DataLoaded();
    // Gone with the component, so a late answer from a layer finds nothing to touch.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace dirtline
