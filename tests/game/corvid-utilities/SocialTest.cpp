// Sign-in: the automatic sign-in wish, first and later launches, the guards, status events.
#include "CorvidFixture.h"

using namespace CorvidUtilities::Social;
using engine::GameServicesStatus;

namespace corvid_testing {
namespace {

using CorvidSocialTest = CorvidFixture;

TEST_F(CorvidSocialTest, FirstLaunchSignsInInteractivelyAndRemembersIt) {
    InitializeSocial();
    EXPECT_EQ(store->pendingCount(), 2u) << "the automatic sign-in, then SignIn once more";
    Deliver();
    // Both queued sign-ins reach the prompt; the second is not dropped because the first
    // succeeded.
    EXPECT_EQ(prompts, 2);
    EXPECT_TRUE(CorvidSocial::IsSignedIn());
    EXPECT_EQ(prefs->GetInt(CorvidSocial::AutoSignInKey, -1), 1);
    EXPECT_EQ(prefs->GetInt(CorvidSocial::HasAuthenticatedBeforeKey, 0), 1);

    // The next launch starts signed in and authenticates silently.
    CorvidSocial::Reset();
    // Reset forgets the library's statics and this replaces the client, while the preferences and
    // the store's file stay. Together they stand for a new launch.
    OpenStore();
    prompts = 0;
    InitializeSocial();
    EXPECT_TRUE(CorvidSocial::HasAuthenticatedBefore());
    bool ok = false;
    CorvidSocial::Authenticate([&](bool r) { ok = r; });
    Deliver();
    EXPECT_TRUE(ok);
    EXPECT_TRUE(CorvidSocial::IsAuthenticated());
}

// A cancelled prompt stores 0 as the automatic sign-in wish, and later starts obey it.
TEST_F(CorvidSocialTest, CancellingTurnsAutomaticSignInOffForLaterLaunches) {
    promptAnswer = GameServicesStatus::Canceled;
    InitializeSocial();
    Deliver();
    EXPECT_FALSE(CorvidSocial::IsSignedIn());
    EXPECT_EQ(prefs->GetInt(CorvidSocial::AutoSignInKey, -1), 0);

    CorvidSocial::Reset();
    OpenStore();
    InitializeSocial();
    EXPECT_EQ(store->pendingCount(), 0u) << "no sign-in at start-up";
    CorvidPauseListenerUnpause();
    EXPECT_EQ(store->pendingCount(), 0u) << "no authentication on return from the background";

    // Turning it back on asks at once.
    CorvidSocial::SetShouldAutoSignIn(true);
    // One request, not the two of a first start.
    EXPECT_EQ(store->pendingCount(), 1u);
}

TEST_F(CorvidSocialTest, ReturningFromTheBackgroundAuthenticatesWhileAutomaticSignInIsOn) {
    SignedIn();
    // No Reset here, so the library still counts the player as signed in while the new client is
    // not authenticated yet.
    OpenStore();  // the client's session ended while away; the player is still remembered
    EXPECT_FALSE(store->IsAuthenticated());
    CorvidPauseListenerUnpause();
    EXPECT_EQ(store->pendingCount(), 1u);
    Deliver();
    EXPECT_TRUE(store->IsAuthenticated());
    // The prompts are counted from the start of the test, and SignedIn used two.
    EXPECT_EQ(prompts, 2) << "silently: no new prompt after the two of the first launch";
}

TEST_F(CorvidSocialTest, GuardsAnswerAtOnceWhenSignedInAndRetryAfterSignIn) {
    SignedIn();
    int calls = 0;
    // A true return means the caller can go on at once and no callback will follow. With false,
    // the caller waits for one of the two callbacks.
    EXPECT_TRUE(CorvidSocial::Authenticate([&] { ++calls; }, [&] { ++calls; }));
    EXPECT_TRUE(CorvidSocial::SignIn([&] { ++calls; }, [&] { ++calls; }));
    // Gives a late callback the chance to run, so that it would be counted.
    Deliver();
    EXPECT_EQ(calls, 0) << "neither callback runs when already signed in";

    OpenStore();  // a new client session: signed out, player remembered
    bool succeeded = false, failed = false;
    EXPECT_FALSE(CorvidSocial::Authenticate([&] { succeeded = true; }, [&] { failed = true; }));
    Deliver();
    EXPECT_TRUE(succeeded);
    EXPECT_FALSE(failed);
}

// A later launch starts out counted as signed in (remembered from before) while the client
// has not signed in yet; a guard passed in that window still ends in exactly one callback.
TEST_F(CorvidSocialTest, AGuardInTheStartUpWindowEndsInExactlyOneCallback) {
    struct Case {
        const char* name;
        bool autoSignIn;
        bool playerSignedOut;  // on the client, since the last launch
        bool succeeds;
    };
    const Case cases[] = {
        {"the start-up sign-in is under way", true, false, true},
        {"automatic sign-in off: the remembered player comes back silently", false, false, true},
        {"the player signed out on the client", false, true, false},
    };
    // Signed in once for all cases. They share one store file and one set of preferences, so each
    // case starts from what the one before left, and the sign-out comes last.
    SignedIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Done on the old session, before OpenStore replaces it, so that the new session starts
        // without the remembered player.
        if (c.playerSignedOut) store->signIn().SignOut();
        CorvidSocial::Reset();
        OpenStore();
        // Written before InitializeSocial, which decides by it whether to sign in at start-up.
        prefs->SetInt(CorvidSocial::AutoSignInKey, c.autoSignIn ? 1 : 0);
        const int promptsBefore = prompts;
        InitializeSocial();
        // These two together are the start-up window; without them the case would test something
        // else.
        ASSERT_TRUE(CorvidSocial::IsSignedIn());
        ASSERT_FALSE(store->IsAuthenticated());
        int successes = 0, failures = 0;
        // Returns false although IsSignedIn says true, because the client has not signed in, so
        // the answer must come through a callback.
        EXPECT_FALSE(CorvidSocial::SignIn([&] { ++successes; }, [&] { ++failures; }));
        Deliver();
        // The sum rules out both no callback and one of each; the next line tells which one ran.
        EXPECT_EQ(successes + failures, 1);
        EXPECT_EQ(successes, c.succeeds ? 1 : 0);
        EXPECT_LE(prompts - promptsBefore, 1) << "the player is asked at most once";
    }
}

TEST_F(CorvidSocialTest, StatusChangedRepeatsUntilAnAuthenticateAgrees) {
    SignedIn();
    // Set by hand so that the library's flag disagrees with the client, which is authenticated.
    // IsAuthenticated raises the event whenever the two differ and does not update the flag, so
    // two calls raise it twice.
    CorvidSocial::_isAuthenticated = false;  // as after a failed authentication
    std::vector<bool> raised;
    CorvidSocial::AuthenticationStatusChanged.Subscribe([&](bool v) { raised.push_back(v); });
    CorvidSocial::IsAuthenticated();
    CorvidSocial::IsAuthenticated();
    EXPECT_EQ(raised, (std::vector<bool>{true, true}));
    CorvidSocial::_isAuthenticated = true;
    CorvidSocial::IsAuthenticated();
    EXPECT_EQ(raised.size(), 2u);
}

TEST_F(CorvidSocialTest, CallsBeforeInitializeFailAndChangeNothing) {
    // Starts as true, so that false shows the callback ran. It ran at once, since nothing is
    // delivered in this test.
    bool result = true;
    CorvidSocial::Authenticate([&](bool r) { result = r; });
    EXPECT_FALSE(result);
    // Starts as an empty list rather than no list, so that losing the value shows the callback
    // ran.
    std::optional<std::vector<CorvidUserProfile>> friends{std::vector<CorvidUserProfile>{}};
    CorvidSocial::LoadFriends([&](auto f) { friends = f; });
    EXPECT_FALSE(friends);
    EXPECT_EQ(store->pendingCount(), 0u);
    EXPECT_FALSE(prefs->HasKey(CorvidSocial::AutoSignInKey));
}

TEST_F(CorvidSocialTest, FriendsNeedConsentFirst) {
    SignedIn();
    store->signIn().AddFriend({"f1", "Fran"});
    store->signIn().SetFriendsConsentAnswer(engine::GameServicesUIStatus::UserClosedUI);
    // A list to begin with, so a refusal is seen as the value being taken away.
    std::optional<std::vector<CorvidUserProfile>> friends{std::vector<CorvidUserProfile>{}};
    CorvidSocial::LoadFriends([&](auto f) { friends = f; });
    Deliver();
    EXPECT_FALSE(friends) << "consent refused";

    // The earlier refusal is not final: the next load asks for consent again and gets the new
    // answer.
    store->signIn().SetFriendsConsentAnswer(engine::GameServicesUIStatus::Valid);
    CorvidSocial::LoadFriends([&](auto f) { friends = f; });
    Deliver();
    ASSERT_TRUE(friends);
    ASSERT_EQ(friends->size(), 1u);
    EXPECT_EQ(friends->front().displayName, "Fran");
}

}  // namespace
}  // namespace corvid_testing
