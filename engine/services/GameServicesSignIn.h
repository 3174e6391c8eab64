#pragma once
// Sign-in to the device's game services: the interactive and the silent sign-in, the player
// remembered between runs, player profiles, and friends behind the player's consent.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/GameServicesTypes.h"

namespace engine {

class GameServicesStore;

class GameServicesSignIn {
public:
    explicit GameServicesSignIn(GameServicesStore& store) : store_(store) {}
    GameServicesSignIn(const GameServicesSignIn&) = delete;
    GameServicesSignIn& operator=(const GameServicesSignIn&) = delete;

    using SignInPrompt = std::function<GameServicesSignInAnswer()>;
    void SetSignInPrompt(SignInPrompt prompt) { signInPrompt_ = std::move(prompt); }  // empty: the device's player accepts
    // Interactive: asks the player, remembers the answer's player as signed in on success.
    void SignIn(std::function<void(GameServicesStatus)> done);
    // Silent: signs the remembered player back in; Canceled when nobody has signed in here or
    // the player signed out.
    void Authenticate(std::function<void(GameServicesStatus)> done);
    void SignOut();
    bool IsAuthenticated() const;
    std::optional<GameServicesPlayer> CurrentPlayer() const;
    // Profiles of the given players, in the order asked; unknown ids are left out.
    void LoadUsers(const std::vector<std::string>& ids, std::function<void(std::vector<GameServicesPlayer>)> done);

    // Friends of the signed-in player. Access must be granted first: until it is, the status
    // is Canceled and ShowFriendsConsent() asks the player (who accepts unless told otherwise).
    enum class FriendsAccess { ResolutionRequired, Granted, NotAuthorized };
    FriendsAccess GetLastFriendsAccess() const;
    void ShowFriendsConsent(std::function<void(GameServicesUIStatus)> done);
    void SetFriendsConsentAnswer(GameServicesUIStatus answer) { friendsConsentAnswer_ = answer; }
    void AddFriend(const GameServicesPlayer& friendPlayer);  // both profiles are kept
    void LoadFriends(std::function<void(GameServicesStatus, std::vector<GameServicesPlayer>)> done);

private:
    std::optional<GameServicesPlayer> RememberedPlayer() const;
    bool RememberPlayer(const GameServicesPlayer& player, bool signedIn);

    GameServicesStore& store_;
    SignInPrompt signInPrompt_;
    GameServicesUIStatus friendsConsentAnswer_ = GameServicesUIStatus::Valid;
};

}  // namespace engine
