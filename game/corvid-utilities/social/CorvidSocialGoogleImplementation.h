#pragma once
// The sign-in back end for the game-services client (the device's game-services store).
#include <memory>
#include <string>
#include <vector>

#include "game/corvid-utilities/social/CorvidSocialImplementation.h"

namespace CorvidUtilities::Social::GooglePlay {

class CorvidSocialGoogleImplementation : public CorvidSocialImplementation {
public:
    // The client is set up by the first construction in the process only.
    explicit CorvidSocialGoogleImplementation(bool enableDebugLog);

    static inline bool _isInitialized = false;
    // The help page named in the failure texts; a setting of the build.
    static inline std::string HelpPageAddress;
    static std::string CanceledText() { return "Canceled. See here for more info: " + HelpPageAddress; }
    static std::string InternalErrorText() { return "Internal error. See here for more info: " + HelpPageAddress; }

    void SignIn(std::function<void(bool)> callback) override;
    void Authenticate(std::function<void(bool, std::string)> callback) override;
    void LoadFriends(std::function<void(bool)> callback) override;
    bool IsAuthenticated() override;
    std::vector<CorvidUserProfile> Friends() const override { return *friends_; }

private:
    // Shared with answers still on their way, which may outlive this back end.
    using FriendList = std::shared_ptr<std::vector<CorvidUserProfile>>;
    static void LoadFriendsInto(FriendList friends, std::function<void(bool)> callback);
    FriendList friends_ = std::make_shared<std::vector<CorvidUserProfile>>();
};

}  // namespace CorvidUtilities::Social::GooglePlay
