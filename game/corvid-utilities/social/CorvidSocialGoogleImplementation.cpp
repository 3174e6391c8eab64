/*
 * Turns the answers of the device's game-services store into the terms of the sign-in layer. A
 * success is remembered and switches automatic sign-in on, a cancel switches it off, and other
 * failures leave that wish alone. Friends are fetched after a check of the access granted, with a
 * consent screen in between if needed, and land in a shared list that Friends() copies from. The
 * methods read and write CorvidSocial's static state, so they depend on it as much as on the
 * store.
 */
#include "game/corvid-utilities/social/CorvidSocialGoogleImplementation.h"

#include "engine/platform/PreferenceStore.h"
#include "game/corvid-utilities/core/CorvidDebug.h"
#include "game/corvid-utilities/social/CorvidSocial.h"

namespace CorvidUtilities::Social::GooglePlay {

using engine::GameServicesStatus;
using engine::GameServicesStore;

namespace {
// A success is remembered for the next launch, which then starts out signed in.
void RememberAuthentication() {
    CorvidSocial::_hasAuthenticatedBefore = true;
    engine::PlayerPrefs::SetInt(CorvidSocial::HasAuthenticatedBeforeKey, 1);
}
}  // namespace

CorvidSocialGoogleImplementation::CorvidSocialGoogleImplementation(bool enableDebugLog) {
    // The flag is shared by all instances, so the debug setting of the first one stands and later
    // values are ignored.
    if (_isInitialized) return;
    _isInitialized = true;
    GameServicesStore::Main().debugLogging = enableDebugLog;
}

void CorvidSocialGoogleImplementation::SignIn(std::function<void(bool)> callback) {
    // The callback is dropped here, as the interface permits. IsSignedIn is also true on the
    // strength of a remembered success, so a caller can't count on an answer.
    if (CorvidSocial::IsSignedIn()) return;
    GameServicesStore::Main().SignIn([callback](GameServicesStatus status) {
        if (status == GameServicesStatus::Success) {
            RememberAuthentication();
            CorvidSocial::SetShouldAutoSignIn(true);
        } else if (status == GameServicesStatus::Canceled) {
            // A player who backs out is not asked again automatically at the next start.
            CorvidSocial::SetShouldAutoSignIn(false);
        }
        if (callback) callback(status == GameServicesStatus::Success);
    });
}

void CorvidSocialGoogleImplementation::Authenticate(std::function<void(bool, std::string)> callback) {
    GameServicesStore::Main().Authenticate([callback](GameServicesStatus status) {
        if (status == GameServicesStatus::Success) {
            RememberAuthentication();
            if (callback) callback(true, std::string());
            // Comes after the callback on purpose of order: CorvidSocial's callback marks the
            // player signed in, so if this call switches the wish on and asks for a sign-in,
            // SignIn returns at once.
            CorvidSocial::SetShouldAutoSignIn(true);
        } else if (status == GameServicesStatus::Canceled) {
            CorvidSocial::SetShouldAutoSignIn(false);
            if (callback) callback(false, CanceledText());
        } else if (callback) {
            callback(false, InternalErrorText());
        }
    });
}

void CorvidSocialGoogleImplementation::LoadFriends(std::function<void(bool)> callback) {
    LoadFriendsInto(friends_, std::move(callback));
}

void CorvidSocialGoogleImplementation::LoadFriendsInto(FriendList friendList, std::function<void(bool)> callback) {
    GameServicesStore& store = GameServicesStore::Main();
    switch (store.GetLastFriendsAccess()) {
    case GameServicesStore::FriendsAccess::ResolutionRequired:
        // A given consent starts the method over, which reads the access anew instead of assuming
        // it was granted.
        store.ShowFriendsConsent([friendList, callback](engine::GameServicesUIStatus outcome) {
            if (outcome == engine::GameServicesUIStatus::Valid) LoadFriendsInto(friendList, callback);
            else if (callback) callback(false);
        });
        return;
    case GameServicesStore::FriendsAccess::NotAuthorized:
        if (callback) callback(false);
        return;
    case GameServicesStore::FriendsAccess::Granted:
        store.LoadFriends([friendList, callback](GameServicesStatus status, std::vector<CorvidUserProfile> friends) {
            // On failure the list keeps what an earlier load put there.
            if (status == GameServicesStatus::Success) *friendList = std::move(friends);
            if (callback) callback(status == GameServicesStatus::Success);
        });
        return;
    }
}

bool CorvidSocialGoogleImplementation::IsAuthenticated() { return GameServicesStore::Main().IsAuthenticated(); }

}  // namespace CorvidUtilities::Social::GooglePlay
