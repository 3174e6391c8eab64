// Review prompts: the launch metrics, when a review is due, and the review flow through the
// device's review client, with the store page as the rate button's fallback.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/services/Browser.h"
#include "game/corvid-utilities/reviews/CorvidReviews.h"
#include "game/corvid-utilities/reviews/LocalReviewClient.h"

namespace Corvidworks::Utilities {
namespace {

using Reviews = CorvidReviews;

// Points the static CorvidReviews at a clock, client factory, browser and preferences owned by the
// test. Time moves only when a test changes now, so the waiting periods are checked to the minute.
struct ReviewFixture : ::testing::Test {
    engine::Runtime rt;
    engine::PreferenceStore prefs;  // in memory
    LocalDateTime now = LocalDateTime::FromLocal(2026, 12, 23, 8, 0, 0);
    // Not owned: the factory gives the client away, so the pointer is good only while the receiver
    // keeps that client. The next start replaces it.
    LocalReviewClient* client = nullptr;  // the client of the current start
    // Copied into the client when it is made, as is launchAnswer, so both must be set before
    // Launch. To change a running client, write to client itself.
    bool storeInstalled = true;
    ReviewErrorCode launchAnswer = ReviewErrorCode::NoError;
    std::vector<std::string> opened;

    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        engine::PlayerPrefs::Use(&prefs);
        // With no data folder, the count of prompts shown starts at 0 with each new client; the
        // tests that launch twice rely on it.
        engine::Application::persistentDataPath.clear();
        engine::Application::isHeadless = false;
        engine::Browser::SetOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        Reviews::Now = [this] { return now; };
        Reviews::CreateReviewClient = [this] {
            auto made = std::make_unique<LocalReviewClient>();
            made->storeInstalled = storeInstalled;
            made->launchAnswer = launchAnswer;
            client = made.get();
            return made;
        };
    }
    void TearDown() override {
        // Shut down while the clock, client factory and preferences of this test are still in
        // place.
        Reviews::Shutdown();
        // Now and the factory are static and captured this fixture, so they are replaced before it
        // is destroyed.
        Reviews::Now = [] { return LocalDateTime::SystemNow(); };
        Reviews::CreateReviewClient = nullptr;
        engine::Browser::SetOpener(nullptr);
        engine::PlayerPrefs::Use(nullptr);
        engine::Log::SetEchoToStderr(true);
    }

    // A start of the application at the current time.
    void Launch() {
        // Shutting down first makes a second call act as a restart: the preferences stay, and the
        // library has to load its state from them again.
        Reviews::Shutdown();
        Reviews::Initialize();
        ASSERT_NE(client, nullptr);
    }
    // The clock counts seconds, so Later(16) adds 960.
    void Later(int minutes) { now = LocalDateTime(now.seconds + minutes * 60); }
    // An end of level, and the frames the flow needs to answer.
    void EndOfLevel() {
        // The request returns while the flow is still under way; the answers arrive over the next
        // frames.
        Reviews::RequestInAppReview();
        rt.RunFrames(3);
    }
};

TEST_F(ReviewFixture, FirstStartWaitsFifteenMinutesForTheFirstReview) {
    Launch();
    EXPECT_EQ(Reviews::_launchCount, 1);
    EXPECT_EQ(Reviews::_separateDaysPlayed, 1);
    EXPECT_EQ(Reviews::_firstLaunchDateTime, now);
    // No prompt has been shown yet, but the first start stores its own time as the last prompt
    // date. The two dates being equal is how the tests below tell that nothing was shown.
    EXPECT_EQ(Reviews::_lastPromptDateTime, now);
    // Without a named culture the device writes the invariant general pattern.
    EXPECT_EQ(prefs.GetString("corvidReview_firstLaunchDateTime"), "12/23/2026 08:00:00");
    EXPECT_EQ(prefs.GetString("corvidReview_lastPromptDateTime"), "12/23/2026 08:00:00");
    EXPECT_EQ(prefs.GetString("corvidReview_lastLaunchDateTime"), "12/23/2026 08:00:00");
    EXPECT_EQ(prefs.GetInt("corvidReview_launchCount", -1), 1);

    // Ten minutes after the start is too early; six more make 16, past the fifteen.
    Later(10);
    EndOfLevel();
    EXPECT_EQ(client->PromptsShown(), 0);
    Later(6);
    EndOfLevel();
    EXPECT_EQ(client->PromptsShown(), 1);
    EXPECT_EQ(Reviews::_lastPromptDateTime, now);
    EXPECT_EQ(prefs.GetString("corvidReview_lastPromptDateTime"), "12/23/2026 08:16:00");
    // The flow lets go of the review ticket once it is used, as a ticket launches only once.
    EXPECT_FALSE(Reviews::_reviewInfo.has_value());
    EXPECT_TRUE(opened.empty()) << "an end of level never opens the store";
}

TEST_F(ReviewFixture, CountsLaunchesAndSeparateCalendarDays) {
    struct Start {
        LocalDateTime at;
        int launches, days;
    };
    // The starts run in order on the same preferences, so the counts add up. Days are calendar
    // dates, not spans of 24 hours: 23:59 to 00:01 is two minutes and still a new day, while the
    // gap of ten days to January 3 adds one.
    const Start starts[] = {
        {LocalDateTime::FromLocal(2026, 12, 23, 8, 0, 0), 1, 1},
        {LocalDateTime::FromLocal(2026, 12, 23, 23, 59, 0), 2, 1},  // same day
        {LocalDateTime::FromLocal(2026, 12, 24, 0, 1, 0), 3, 2},    // just after midnight
        {LocalDateTime::FromLocal(2026, 12, 24, 12, 0, 0), 4, 2},
        {LocalDateTime::FromLocal(2027, 1, 3, 9, 0, 0), 5, 3},      // days later: one more day
    };
    for (const Start& s : starts) {
        now = s.at;
        Launch();
        EXPECT_EQ(Reviews::_launchCount, s.launches) << s.at.Format();
        EXPECT_EQ(Reviews::_separateDaysPlayed, s.days) << s.at.Format();
        EXPECT_EQ(Reviews::_firstLaunchDateTime, starts[0].at) << "kept from the first start";
    }
    EXPECT_EQ(prefs.GetInt("corvidReview_separateDaysPlayed", 0), 3);
}

// Adding one to the largest int would overflow, so both counts must stop there.
TEST_F(ReviewFixture, CountsAtTheLargestIntegerStayThere) {
    const int most = std::numeric_limits<int>::max();
    prefs.SetInt("corvidReview_launchCount", most);
    prefs.SetInt("corvidReview_separateDaysPlayed", most);
    // With a last launch on the same date the day count would not be due to rise, and its limit
    // would go untested.
    prefs.SetString("corvidReview_lastLaunchDateTime", "12/22/2026 08:00:00");  // yesterday: a new day
    Launch();
    EXPECT_EQ(Reviews::_launchCount, most);
    EXPECT_EQ(Reviews::_separateDaysPlayed, most);
    EXPECT_EQ(prefs.GetInt("corvidReview_launchCount", 0), most);
    EXPECT_EQ(prefs.GetInt("corvidReview_separateDaysPlayed", 0), most);
    // No first launch or prompt date is stored, so the wait runs from this start and 16 minutes
    // are enough.
    Later(16);
    EXPECT_TRUE(Reviews::CanPromptReview()) << "a saturated count still allows a review";
}

// The first prompt comes at 08:20; after it the wait is 24 hours instead of fifteen minutes.
TEST_F(ReviewFixture, LaterReviewsWaitADayAfterTheLastOneShown) {
    Launch();
    Later(20);
    EndOfLevel();
    ASSERT_EQ(client->PromptsShown(), 1);
    const LocalDateTime shown = now;

    // A new start keeps the date of the review shown.
    Later(60);
    // This makes a new client, so the prompts counted below start from 0 again.
    Launch();
    EXPECT_EQ(Reviews::_lastPromptDateTime, shown);
    // One minute short of a full day is refused; exactly 24 hours is accepted, so the limit itself
    // counts as due.
    now = LocalDateTime(shown.seconds + 24 * 3600 - 60);
    EndOfLevel();
    EXPECT_EQ(client->PromptsShown(), 0);
    now = LocalDateTime(shown.seconds + 24 * 3600);
    EndOfLevel();
    EXPECT_EQ(client->PromptsShown(), 1);
}

TEST_F(ReviewFixture, RateButtonFallsBackToTheStorePageUnlessThereIsNoStore) {
    struct Case {
        const char* what;
        int minutesAfterStart;
        bool store;
        ReviewErrorCode launch;
        int prompts, storePages;
        bool promptDateMoves;
    };
    // The store page opens when the prompt is not due or its launch fails. Without a store on the
    // device, neither the prompt nor the page appears.
    const Case cases[] = {
        {"review not due yet", 5, true, ReviewErrorCode::NoError, 0, 1, false},
        {"review due and shown", 20, true, ReviewErrorCode::NoError, 1, 0, true},
        {"launch fails", 20, true, ReviewErrorCode::ErrorLaunchingFlow, 0, 1, false},
        {"device has no store", 20, false, ReviewErrorCode::NoError, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Makes each case a first start, with no dates or counts from the case before.
        prefs.DeleteAll();
        opened.clear();
        now = LocalDateTime::FromLocal(2026, 12, 23, 8, 0, 0);
        storeInstalled = c.store;
        launchAnswer = c.launch;
        Launch();
        Later(c.minutesAfterStart);
        Reviews::OnRateButtonPressed();
        rt.RunFrames(3);
        EXPECT_EQ(client->PromptsShown(), c.prompts);
        // Stops the test on a wrong count, because the first entry is read next.
        ASSERT_EQ(static_cast<int>(opened.size()), c.storePages);
        if (c.storePages) {
            EXPECT_EQ(opened[0], Reviews::StorePageURL);
        }
        // A first start stores the same time in both dates, so they differ only if a prompt moved
        // the second one.
        EXPECT_EQ(Reviews::_lastPromptDateTime != Reviews::_firstLaunchDateTime, c.promptDateMoves);
    }
}

TEST_F(ReviewFixture, EndOfLevelFailuresNeverOpenTheStoreAndOneFlowRunsAtATime) {
    launchAnswer = ReviewErrorCode::ErrorLaunchingFlow;
    Launch();
    Later(20);
    EndOfLevel();
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(Reviews::_lastPromptDateTime, Reviews::_firstLaunchDateTime) << "a failed launch is not a prompt";

    // Changed on the running client, since the fixture's launchAnswer is read only when a client
    // is made. No time passes here: the failed launch left the prompt due.
    client->launchAnswer = ReviewErrorCode::NoError;
    Reviews::RequestInAppReview();
    EXPECT_TRUE(Reviews::FlowRunning());
    // Dropped, not queued: the count below is 1 once the flow has ended.
    Reviews::RequestInAppReview();  // a second end of level while the first flow waits
    rt.RunFrames(3);
    EXPECT_FALSE(Reviews::FlowRunning());
    EXPECT_EQ(client->PromptsShown(), 1);
}

// A date that cannot be read counts as missing, while the launch count beside it is kept and goes
// from 7 to 8.
TEST_F(ReviewFixture, UnreadableStoredDatesStartAgainFromNow) {
    prefs.SetInt("corvidReview_launchCount", 7);
    prefs.SetString("corvidReview_firstLaunchDateTime", "23.12.2026 08:00:00");  // another culture
    // A valid date followed by more text is refused as a whole; the readable part is not used.
    prefs.SetString("corvidReview_lastPromptDateTime", "12/23/2026 08:00:00 and more");
    prefs.SetString("corvidReview_lastLaunchDateTime", "");
    // Must exist before Launch, which is where the dates are read and the warning is written.
    engine::LogCapture log;
    Launch();
    EXPECT_EQ(Reviews::_launchCount, 8);
    EXPECT_EQ(Reviews::_separateDaysPlayed, 1);
    EXPECT_EQ(Reviews::_firstLaunchDateTime, now);
    EXPECT_EQ(Reviews::_lastPromptDateTime, now);
    EXPECT_EQ(prefs.GetString("corvidReview_firstLaunchDateTime"), "12/23/2026 08:00:00");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "corvidReview_firstLaunchDateTime"));
    // After 10 minutes nothing is due, and after 10 + 5 = 15 it is: the first wait also includes
    // its limit.
    Later(10);
    EXPECT_FALSE(Reviews::CanPromptReview());
    Later(5);
    EXPECT_TRUE(Reviews::CanPromptReview());
}

TEST_F(ReviewFixture, LocalClientRecordsEachCardInTheDataFolderAndUsesATicketOnce) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("dirtline-review-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::Application::persistentDataPath = folder.string();
    // Made after the data folder is set, so that the prompt is recorded there.
    LocalReviewClient device;
    auto request = device.RequestReviewFlow();
    ASSERT_TRUE(request->succeeded() && request->result);
    EXPECT_TRUE(device.LaunchReviewFlow(*request->result)->succeeded());
    // The same ticket again: the launch fails and adds nothing to the record, which is why the
    // count below is 1 and not 2.
    EXPECT_EQ(device.LaunchReviewFlow(*request->result)->Error, ReviewErrorCode::ErrorLaunchingFlow);
    EXPECT_EQ(LocalReviewClient().PromptsShown(), 1) << "the record outlives the client";
    EXPECT_TRUE(std::filesystem::exists(folder / LocalReviewClient::RecordFileName));
    engine::Application::persistentDataPath.clear();
    std::filesystem::remove_all(folder);
}

TEST_F(ReviewFixture, NothingIsDueBeforeInitialize) {
    Reviews::Shutdown();
    // 48 hours is beyond both waits, so the refusal comes from the missing initialisation and not
    // from the clock.
    Later(60 * 48);
    EXPECT_FALSE(Reviews::CanPromptReview());
    Reviews::RequestInAppReview();
    Reviews::OnRateButtonPressed();  // the store page is still there for the button
    rt.RunFrames(2);
    // One page for two calls: the button opened it, and the end-of-level request opened none.
    EXPECT_EQ(opened.size(), 1u);
}

}  // namespace
}  // namespace Corvidworks::Utilities
