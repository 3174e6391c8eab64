/*
 * Keeps the sign-in state of the whole process in static members and passes requests on to a
 * single back end, which Initialize has to supply first. Interactive SignIn and silent
 * Authenticate both ask IsAuthenticated beforehand and go to the back end when the answer is no;
 * its reply updates the flags before the caller's callback runs. LoadFriends passes through the
 * Authenticate guard and starts over once that succeeds.
 */
#include "game/corvid-utilities/social/CorvidSocial.h"

#include "engine/core/Application.h"
#include "engine/platform/PreferenceStore.h"
#include "game/corvid-utilities/core/CorvidDebug.h"
#include "game/corvid-utilities/core/CorvidPauseListener.h"

namespace CorvidUtilities::Social {

using Core::CorvidDebug;

void CorvidSocial::Initialize(std::shared_ptr<CorvidSocialImplementation> implementation) {
    // Later calls are ignored until Reset, even when they bring a different back end.
    if (_isInitialized) return;
    _isInitialized = true;
    // In the editor no back end is kept: IsAuthenticated answers true there, while LoadFriends
    // gives nothing.
    if (engine::Application::isEditor) return;
    _implementation = std::move(implementation);
    // With nothing stored the wish counts as on. The step from off to on already asks the back end
    // to sign in, before the remembered state is read below.
    SetShouldAutoSignIn(engine::PlayerPrefs::GetInt(AutoSignInKey, 1) == 1);
    // A success remembered from an earlier launch counts as signed in until the back end's answer
    // overwrites it.
    _hasAuthenticatedBefore = _isSignedIn = engine::PlayerPrefs::GetInt(HasAuthenticatedBeforeKey, 0) == 1;
    if (_shouldAutoSignIn) SignIn();
    unpausedSubscription_ = Core::CorvidPauseListener::ApplicationUnpaused.Subscribe(&CorvidSocial::OnApplicationUnpaused);
}

void CorvidSocial::SetShouldAutoSignIn(bool value) {
    // Only a change from off to on starts a sign-in; setting true again, as back ends do after a
    // success, merely stores the value.
    if (value && !_shouldAutoSignIn && _implementation)
        _implementation->SignIn([](bool success) { _isSignedIn = success; });
    _shouldAutoSignIn = value;
    engine::PlayerPrefs::SetInt(AutoSignInKey, value ? 1 : 0);
}

bool CorvidSocial::IsAuthenticated() {
    if (engine::Application::isEditor) return true;
    if (!_isInitialized || !_implementation) return false;
    bool answer = _implementation->IsAuthenticated();
    // _isAuthenticated is left as it is, so the event is raised on each call until a completed
    // Authenticate brings the two into line.
    if (answer != _isAuthenticated) AuthenticationStatusChanged.Raise(answer);
    return answer;
}

void CorvidSocial::SignIn(std::function<void(bool)> callback) {
    if (IsAuthenticated()) {
        if (callback) callback(true);
        return;
    }
    if (!_implementation) {
        if (callback) callback(false);
        return;
    }
    _implementation->SignIn([callback](bool success) {
        _isSignedIn = success;
        CorvidDebug::LogResult(success, "SignIn");
        if (callback) callback(success);
    });
}

bool CorvidSocial::SignIn(std::function<void()> successCallback, std::function<void()> failureCallback) {
    // After true neither callback runs, and the caller must carry on by itself.
    if (IsAuthenticated()) return true;
    SignIn([successCallback, failureCallback](bool success) {
        if (success) {
            if (successCallback) successCallback();
        } else if (failureCallback) {
            failureCallback();
        }
    });
    return false;
}

void CorvidSocial::Authenticate(std::function<void(bool)> callback) {
    // Checked ahead of IsAuthenticated, which answers true in the editor even before Initialize.
    if (!_isInitialized) {
        if (callback) callback(false);
        return;
    }
    if (IsAuthenticated()) {
        if (callback) callback(true);
        return;
    }
    if (!_implementation) {
        if (callback) callback(false);
        return;
    }
    _implementation->Authenticate([callback](bool success, const std::string& errorMessage) {
        // The flags are set first so that the callback already sees the new state.
        _isAuthenticated = success;
        if (success) _hasAuthenticatedBefore = true;
        _isSignedIn = success;
        CorvidDebug::LogResult(success, "Authenticate", errorMessage);
        if (callback) callback(_isAuthenticated);
    });
}

bool CorvidSocial::Authenticate(std::function<void()> successCallback, std::function<void()> failureCallback) {
    if (IsAuthenticated()) return true;
    Authenticate([successCallback, failureCallback](bool success) {
        if (success) {
            if (successCallback) successCallback();
        } else if (failureCallback) {
            failureCallback();
        }
    });
    return false;
}

void CorvidSocial::LoadFriends(std::function<void(std::optional<std::vector<CorvidUserProfile>>)> callback) {
    if (!_isInitialized || !_implementation) {
        if (callback) callback(std::nullopt);
        return;
    }
    // When the guard returns false, this call ends here and the success callback repeats
    // LoadFriends from the top, checks included.
    if (!Authenticate([callback] { LoadFriends(callback); },
                      [callback] {
                          if (callback) callback(std::nullopt);
                      }))
        return;
    _implementation->LoadFriends([callback](bool success) {
        if (!callback) return;
        // The back end is looked at again because Reset may have dropped it while the answer was
        // on its way.
        if (success && _implementation) callback(_implementation->Friends());
        else callback(std::nullopt);
    });
}

void CorvidSocial::OnApplicationUnpaused() {
    if (_shouldAutoSignIn) Authenticate();
}

void CorvidSocial::Reset() {
    // 0 marks that there is no subscription, as after an Initialize in the editor.
    if (unpausedSubscription_) Core::CorvidPauseListener::ApplicationUnpaused.Unsubscribe(unpausedSubscription_);
    unpausedSubscription_ = 0;
    _implementation.reset();
    // The stored preferences stay, and the next Initialize reads them again.
    _isInitialized = _isAuthenticated = _shouldAutoSignIn = _isSignedIn = _hasAuthenticatedBefore = false;
}

}  // namespace CorvidUtilities::Social
