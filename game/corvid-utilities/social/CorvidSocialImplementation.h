#pragma once
// A back end of the sign-in layer: one platform's game-services client.
#include <functional>
#include <string>
#include <vector>

#include "engine/services/GameServicesStore.h"

namespace CorvidUtilities::Social {

using CorvidUserProfile = engine::GameServicesPlayer;

class CorvidSocialImplementation {
public:
    virtual ~CorvidSocialImplementation() = default;
    // Interactive sign-in; callback(success). A back end may skip the callback when the
    // player is already signed in.
    virtual void SignIn(std::function<void(bool)> callback) = 0;
    // Silent sign-in; callback(success, error text).
    virtual void Authenticate(std::function<void(bool, std::string)> callback) = 0;
    // Fetches the signed-in player's friends; callback(success), the list then in Friends().
    virtual void LoadFriends(std::function<void(bool)> callback) = 0;
    virtual bool IsAuthenticated() = 0;
    virtual std::vector<CorvidUserProfile> Friends() const = 0;
};

}  // namespace CorvidUtilities::Social
