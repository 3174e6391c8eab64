// Leaderboards through the sign-in guards: screens, score reports and one load at a time.
#include "CorvidFixture.h"
#include "game/corvid-utilities/leaderboards/CorvidLeaderboard.h"

using namespace CorvidUtilities::Social::Leaderboards;
using CorvidUtilities::Social::CorvidUserProfile;

namespace corvid_testing {
namespace {

struct LeaderboardsTest : CorvidFixture {
    std::vector<std::pair<std::string, engine::LeaderboardTimeSpan>> shown;
    void SetUp() override {
        CorvidFixture::SetUp();
        // ForgetLibraryState does not touch this static. A load left over from another test could
        // get this test's load ignored.
        CorvidLeaderboards::_loadingLeaderboard.reset();
        // Set on the store that the base SetUp has just made; a test that called OpenStore again
        // would have to set the screen again.
        store->leaderboards().SetLeaderboardScreen([this](const std::string& id, engine::LeaderboardTimeSpan span) {
            shown.emplace_back(id, span);
            return engine::GameServicesUIStatus::Valid;
        });
    }
    void TearDown() override {
        CorvidLeaderboards::_loadingLeaderboard.reset();
        CorvidFixture::TearDown();
    }
};

TEST_F(LeaderboardsTest, OpeningABoardWhileSignedOutSignsInFirst) {
    promptAnswer = engine::GameServicesStatus::Canceled;
    InitializeSocial();
    Deliver();
    // Starts empty, so that a callback with false can be told from no callback at all.
    std::optional<bool> result;
    CorvidLeaderboards::ShowLeaderboardUI("level1", TimeScope::AllTime, [&](bool ok) { result = ok; });
    Deliver();
    EXPECT_TRUE(shown.empty()) << "cancelled: nothing opens";
    EXPECT_EQ(result, std::optional<bool>(false));

    // The prompt reads this when it is asked, so the next opening signs in with the same store and
    // the same library state.
    promptAnswer = engine::GameServicesStatus::Success;
    CorvidLeaderboards::ShowLeaderboardUI("level1", TimeScope::AllTime, [&](bool ok) { result = ok; });
    Deliver();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "level1");
    EXPECT_EQ(shown[0].second, engine::LeaderboardTimeSpan::AllTime);
    EXPECT_EQ(result, std::optional<bool>(true));

    // The overload that takes the engine's time span hands back the screen's status instead of a
    // bool. The player is signed in by now.
    std::optional<engine::GameServicesUIStatus> status;
    CorvidLeaderboards::ShowLeaderboardUI("level1", engine::LeaderboardTimeSpan::Daily,
                                          [&](engine::GameServicesUIStatus s) { status = s; });
    Deliver();
    EXPECT_EQ(status, engine::GameServicesUIStatus::Valid);
    // The last entry is checked, since the AllTime opening is still first in the list.
    EXPECT_EQ(shown.back().second, engine::LeaderboardTimeSpan::Daily);
}

TEST_F(LeaderboardsTest, AFailedSignInGivesTheScreenNotAuthorized) {
    promptAnswer = engine::GameServicesStatus::Canceled;
    InitializeSocial();
    Deliver();
    std::optional<engine::GameServicesUIStatus> status;
    // No screen opens here, so the status has to come from the failed sign-in.
    CorvidLeaderboards::ShowLeaderboardUI("b", engine::LeaderboardTimeSpan::Weekly,
                                          [&](engine::GameServicesUIStatus s) { status = s; });
    Deliver();
    EXPECT_EQ(status, engine::GameServicesUIStatus::NotAuthorized);
    // Pins the number behind the name, so renumbering the enumerator fails here.
    EXPECT_EQ(static_cast<int>(*status), -3);
}

TEST_F(LeaderboardsTest, ReportingWhileSignedInKeepsTheScoreAndCallsNothing) {
    SignedIn();
    CorvidLeaderboard board;
    board.googleIdentifier = "level1";
    int calls = 0;
    // The callback stays silent even after four rounds of delivery, so a caller must not wait for
    // it while signed in. The score itself is checked by loading the board.
    board.ReportScore(1234, [&](bool) { ++calls; });
    Deliver();
    EXPECT_EQ(calls, 0);

    std::shared_ptr<CorvidLeaderboardData> loaded;
    std::optional<std::vector<CorvidUserProfile>> users;
    board.GetLeaderboard([&](auto b, auto u) {
        loaded = b;
        users = u;
    });
    Deliver();
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->scores.size(), 1u);
    EXPECT_EQ(loaded->scores[0].value, 1234);
    ASSERT_TRUE(users);
    ASSERT_EQ(users->size(), 1u);
    // The name the fixture's sign-in prompt answers with.
    EXPECT_EQ(users->front().displayName, "Player");
}

TEST_F(LeaderboardsTest, OneLoadAtATimeAndAnEmptyBoardGivesNothing) {
    SignedIn();
    int first = 0, second = 0;
    bool gotNothing = false;
    CorvidLeaderboards::GetLeaderboard(
        "empty",
        [&](auto b, auto u) {
            ++first;
            // Both the board and the user list come back empty, not as a board with no scores.
            gotNothing = !b && !u;
        },
        Range{1, 10}, UserScope::Global, TimeScope::AllTime);
    // Asked before any delivery, so the first load is still pending. This request is dropped
    // rather than queued: its count stays 0 after all the rounds.
    CorvidLeaderboards::GetLeaderboard("empty", [&](auto, auto) { ++second; }, Range{1, 10}, UserScope::Global,
                                       TimeScope::AllTime);
    Deliver();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0) << "ignored while the first was loading";
    EXPECT_TRUE(gotNothing);

    // The same request as the dropped one, so the only difference is that no load is under way.
    CorvidLeaderboards::GetLeaderboard("empty", [&](auto, auto) { ++second; }, Range{1, 10}, UserScope::Global,
                                       TimeScope::AllTime);
    Deliver();
    EXPECT_EQ(second, 1) << "accepted once the first has finished";
}

}  // namespace
}  // namespace corvid_testing
