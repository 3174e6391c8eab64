#pragma once
// The sign-in back end for the game-services client (the device's game-services store).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/corvid-utilities/social/CorvidSocialImplementation.h"

namespace CorvidUtilities::Social {

class CorvidSocialLocalImplementation : public CorvidSocialImplementation {
public:
    // The client is set up by the first construction in the process only.
    explicit CorvidSocialLocalImplementation(bool enableDebugLog);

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
    // Interactive sign-ins asked of the client and not yet answered, and the callers waiting on
    // them. Shared with the answers on their way, which may outlive this back end.
    struct SignInsUnderWay {
        int interactive = 0;
        std::vector<std::function<void(bool)>> waiting;
    };
    std::shared_ptr<SignInsUnderWay> signIns_ = std::make_shared<SignInsUnderWay>();

    // Shared with answers still on their way, which may outlive this back end.
    using FriendList = std::shared_ptr<std::vector<CorvidUserProfile>>;
    static void LoadFriendsInto(FriendList friends, std::function<void(bool)> callback);
    FriendList friends_ = std::make_shared<std::vector<CorvidUserProfile>>();
};

}  // namespace CorvidUtilities::Social
