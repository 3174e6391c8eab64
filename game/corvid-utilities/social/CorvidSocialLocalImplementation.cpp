/*
 * Signs the player in through the store's signIn() client and sees to it that callers arriving
 * during an interactive sign-in share its answer. The count of sign-ins under way and the queue of
 * waiting callers sit in one shared object, which the pending answers hold as well. Outcomes are
 * written back to CorvidSocial: success is remembered, and a cancel of an interactive or silent
 * request made for a player not signed in switches automatic sign-in off. Friends take the route
 * of access check, optional consent and load.
 */
#include "game/corvid-utilities/social/CorvidSocialLocalImplementation.h"

#include "engine/platform/PreferenceStore.h"
#include "game/corvid-utilities/core/CorvidDebug.h"
#include "game/corvid-utilities/social/CorvidSocial.h"

namespace CorvidUtilities::Social {

using engine::GameServicesStatus;
using engine::GameServicesStore;

namespace {
// A success is remembered for the next launch, which then starts out signed in.
void RememberAuthentication() {
    CorvidSocial::_hasAuthenticatedBefore = true;
    engine::PlayerPrefs::SetInt(CorvidSocial::HasAuthenticatedBeforeKey, 1);
}
}  // namespace

CorvidSocialLocalImplementation::CorvidSocialLocalImplementation(bool enableDebugLog) {
    if (_isInitialized) return;
    _isInitialized = true;
    GameServicesStore::Main().debugLogging = enableDebugLog;
}

// Every call is answered exactly once, so a guard waiting on it always goes on or gives up.
// A player not yet signed in is asked interactively. Once signed in, or remembered from an
// earlier launch, the player is not asked again: the call waits for an interactive sign-in
// already under way, or else signs the remembered player back in silently.
void CorvidSocialLocalImplementation::SignIn(std::function<void(bool)> callback) {
    // The answer below captures this pointer and not the back end itself, so it can still reach
    // the count and the queue after Reset has let the back end go.
    std::shared_ptr<SignInsUnderWay> underWay = signIns_;
    if (CorvidSocial::IsSignedIn()) {
        // Queueing is right only while an interactive answer is due, since nothing else empties
        // the queue.
        if (underWay->interactive > 0) {
            underWay->waiting.push_back(std::move(callback));
            return;
        }
        // Whatever the outcome, this silent path leaves the automatic sign-in wish as it is.
        GameServicesStore::Main().signIn().Authenticate([callback](GameServicesStatus status) {
            if (status == GameServicesStatus::Success) RememberAuthentication();
            if (callback) callback(status == GameServicesStatus::Success);
        });
        return;
    }
    // Counted before the client is asked, so the count is right even if the answer comes during
    // the call.
    ++underWay->interactive;
    GameServicesStore::Main().signIn().SignIn([callback, underWay](GameServicesStatus status) {
        // Taken off before any callback runs, so a SignIn made from one of them does not queue
        // behind an answer that has already come.
        --underWay->interactive;
        const bool success = status == GameServicesStatus::Success;
        if (success) {
            RememberAuthentication();
            CorvidSocial::SetShouldAutoSignIn(true);
        } else if (status == GameServicesStatus::Canceled) {
            CorvidSocial::SetShouldAutoSignIn(false);
        }
        if (callback) callback(success);
        std::vector<std::function<void(bool)>> waiting;
        // The queue is moved out first because a waiting caller may call SignIn again and add to
        // it, which would upset a loop over the same vector. The first answer releases everyone:
        // with two sign-ins under way and three callers waiting, it leaves a count of 1 and calls
        // all three.
        waiting.swap(underWay->waiting);
        for (auto& w : waiting)
            if (w) w(success);
    });
}

void CorvidSocialLocalImplementation::Authenticate(std::function<void(bool, std::string)> callback) {
    GameServicesStore::Main().signIn().Authenticate([callback](GameServicesStatus status) {
        if (status == GameServicesStatus::Success) {
            RememberAuthentication();
            if (callback) callback(true, std::string());
            // Follows the callback so that CorvidSocial already counts the player as signed in; a
            // sign-in started by this change then takes the waiting or silent path and shows no
            // new prompt.
            CorvidSocial::SetShouldAutoSignIn(true);
        } else if (status == GameServicesStatus::Canceled) {
            CorvidSocial::SetShouldAutoSignIn(false);
            if (callback) callback(false, CanceledText());
        } else if (callback) {
            callback(false, InternalErrorText());
        }
    });
}

void CorvidSocialLocalImplementation::LoadFriends(std::function<void(bool)> callback) {
    LoadFriendsInto(friends_, std::move(callback));
}

void CorvidSocialLocalImplementation::LoadFriendsInto(FriendList friendList, std::function<void(bool)> callback) {
    engine::GameServicesSignIn& store = GameServicesStore::Main().signIn();
    switch (store.GetLastFriendsAccess()) {
    case engine::GameServicesSignIn::FriendsAccess::ResolutionRequired:
        // A given consent runs the method again with the same list, and the access is read afresh.
        store.ShowFriendsConsent([friendList, callback](engine::GameServicesUIStatus outcome) {
            if (outcome == engine::GameServicesUIStatus::Valid) LoadFriendsInto(friendList, callback);
            else if (callback) callback(false);
        });
        return;
    case engine::GameServicesSignIn::FriendsAccess::NotAuthorized:
        if (callback) callback(false);
        return;
    case engine::GameServicesSignIn::FriendsAccess::Granted:
        store.LoadFriends([friendList, callback](GameServicesStatus status, std::vector<CorvidUserProfile> friends) {
            // Replaced on success alone, so a failed load keeps the earlier friends.
            if (status == GameServicesStatus::Success) *friendList = std::move(friends);
            if (callback) callback(status == GameServicesStatus::Success);
        });
        return;
    }
}

bool CorvidSocialLocalImplementation::IsAuthenticated() { return GameServicesStore::Main().IsAuthenticated(); }

}  // namespace CorvidUtilities::Social
