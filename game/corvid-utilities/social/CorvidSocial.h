#pragma once
// The sign-in layer: one back end, the player's wish to be signed in automatically (kept in
// the preference store), sign-in at start-up and on return from the background, and guards
// that other services pass before they act.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/corvid-utilities/core/CorvidEvent.h"
#include "game/corvid-utilities/social/CorvidSocialImplementation.h"

namespace CorvidUtilities::Social {

class CorvidSocial {
public:
    static constexpr const char* AutoSignInKey = "CorvidSocial_AutoSignIn";
    static constexpr const char* HasAuthenticatedBeforeKey = "CorvidSocial_HasAuthenticatedBefore";
    // {0} stands for the operation's name.
    static constexpr const char* AuthenticationErrorString = "{0} failed: CorvidSocial was unable to authenticate";
    static constexpr const char* InitializationErrorString =
        "{0} failed: CorvidSocial must be initialized before making calls to its methods!";

    static inline std::shared_ptr<CorvidSocialImplementation> _implementation;
    static inline bool _isInitialized = false;
    static inline bool _isAuthenticated = false;
    static inline bool _shouldAutoSignIn = false;
    static inline bool _isSignedIn = false;
    static inline bool _hasAuthenticatedBefore = false;
    // Raised by IsAuthenticated() whenever the back end's answer differs from the result of the
    // last completed Authenticate.
    static inline Core::CorvidEvent<bool> AuthenticationStatusChanged;

    static void Initialize(std::shared_ptr<CorvidSocialImplementation> implementation);
    // Interactive sign-in; callback(success) may be empty.
    static void SignIn(std::function<void(bool)> callback = {});
    // Guard: true when signed in (nothing is called); otherwise starts a sign-in that calls
    // success or failure, and returns false.
    static bool SignIn(std::function<void()> successCallback, std::function<void()> failureCallback);
    // Silent sign-in; callback(success) may be empty.
    static void Authenticate(std::function<void(bool)> callback = {});
    static bool Authenticate(std::function<void()> successCallback, std::function<void()> failureCallback);
    static bool IsAuthenticated();
    // The signed-in player's friends, or nothing on failure.
    static void LoadFriends(std::function<void(std::optional<std::vector<CorvidUserProfile>>)> callback);

    static bool ShouldAutoSignIn() { return _shouldAutoSignIn; }
    static void SetShouldAutoSignIn(bool value);
    static bool IsSignedIn() { return _isSignedIn; }
    static bool HasAuthenticatedBefore() { return _hasAuthenticatedBefore; }
    static void OnApplicationUnpaused();

    static void LogAuthenticationError(const std::string& /*message*/) {}
    static void LogInitializationError(const std::string& /*message*/) {}

    // Forgets the back end and every state, unsubscribing from the pause listener; the next
    // Initialize starts over as a fresh launch does.
    static void Reset();

private:
    static inline int unpausedSubscription_ = 0;
};

}  // namespace CorvidUtilities::Social
