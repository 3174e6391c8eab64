/*
 * Decides when a store review may be asked for and runs the review flow as a coroutine on the
 * shared runner. Initialize loads the counts and dates from the preference store and creates the
 * client; until then CanPromptReview answers false. RequestInAppReview and OnRateButtonPressed
 * both check that answer and enter StartFlow, differing in whether a failure opens the store page.
 * A flow that completes without error moves the last-prompt date, which starts the next waiting
 * period.
 */
#include "game/corvid-utilities/reviews/CorvidReviews.h"

#include <limits>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/services/Browser.h"
#include "game/corvid-utilities/core/CorvidCoroutineRunner.h"
#include "game/corvid-utilities/reviews/LocalReviewClient.h"

namespace Corvidworks::Utilities {

namespace {

constexpr const char* logTag = "Review";
constexpr const char* flowName = "StartReviewFlow";
constexpr std::time_t secondsPerMinute = 60;
constexpr std::time_t secondsPerHour = 60 * 60;

// One more start or day; a count that has reached the largest integer stays there.
int CountOneMore(int count) { return count < std::numeric_limits<int>::max() ? count + 1 : count; }

}  // namespace

// Text that does not parse counts as absent, so Initialize replaces it with the current time. If a
// change of culture makes both the first-launch and last-prompt dates unreadable, the 15-minute
// wait starts over.
std::optional<LocalDateTime> CorvidReviews::ReadDate(const char* key) {
    if (!engine::PlayerPrefs::HasKey(key)) return std::nullopt;
    const std::string text = engine::PlayerPrefs::GetString(key);
    std::optional<LocalDateTime> when = LocalDateTime::Parse(text);
    if (!when) engine::Log::Warning(logTag, std::string(key) + " holds \"" + text + "\", which is not a date here; it starts again");
    return when;
}

void CorvidReviews::WriteDate(const char* key, const LocalDateTime& when) {
    engine::PlayerPrefs::SetString(key, when.Format());
}

void CorvidReviews::Initialize() {
    if (engine::Application::isEditor || _isInitialized) return;

    _launchCount = CountOneMore(engine::PlayerPrefs::GetInt(LaunchCountKey, 0));
    engine::PlayerPrefs::SetInt(LaunchCountKey, _launchCount);

    const LocalDateTime now = Now();
    _separateDaysPlayed = engine::PlayerPrefs::GetInt(SeparateDaysPlayedKey, 1);
    // Must be read before the next line overwrites it, or the comparison below would see the
    // current start instead of the previous one.
    const std::optional<LocalDateTime> lastLaunch = ReadDate(LastLaunchDateTimeKey);
    WriteDate(LastLaunchDateTimeKey, now);
    // The last start was on an earlier calendar day.
    if (lastLaunch && *lastLaunch < now.Midnight()) {
        // Calendar days count, not hours: starts at 23:50 and 00:10 make two days, while two
        // starts on one afternoon make one.
        _separateDaysPlayed = CountOneMore(_separateDaysPlayed);
        engine::PlayerPrefs::SetInt(SeparateDaysPlayedKey, _separateDaysPlayed);
    }

    if (std::optional<LocalDateTime> first = ReadDate(FirstLaunchDateTimeKey)) {
        _firstLaunchDateTime = *first;
    } else {
        _firstLaunchDateTime = now;
        WriteDate(FirstLaunchDateTimeKey, now);
    }
    if (std::optional<LocalDateTime> prompt = ReadDate(LastPromptDateTimeKey)) {
        _lastPromptDateTime = *prompt;
    } else {
        // On a first start this is the same value as _firstLaunchDateTime. CanPromptReview takes
        // that equality to mean that no review has been shown yet, so both must come from the
        // single Now() read above.
        _lastPromptDateTime = now;
        WriteDate(LastPromptDateTimeKey, now);
    }

    _reviewManager = CreateReviewClient ? CreateReviewClient() : std::make_unique<LocalReviewClient>();
    _reviewInfo.reset();
    _isInitialized = true;
    engine::PlayerPrefs::Save();
}

void CorvidReviews::Shutdown() {
    _reviewManager.reset();
    _reviewInfo.reset();
    _launchCount = 0;
    _separateDaysPlayed = 1;
    _firstLaunchDateTime = _lastPromptDateTime = LocalDateTime();
    _isInitialized = false;
}

bool CorvidReviews::CanPromptReview() {
    if (!_isInitialized) return false;
    // Both thresholds are 0, so counts of zero or more pass and the elapsed time alone decides.
    if (_separateDaysPlayed < SeparateDaysPlayedUntilFirstPrompt || _launchCount < LaunchesUntilPrompt) return false;
    const std::time_t elapsed = Now().seconds - _lastPromptDateTime.seconds;
    // Before the first review the wait is 15 * 60 = 900 seconds; afterwards it is 24 * 3600 =
    // 86400. A clock set back before the last prompt gives a negative elapsed time, which is never
    // enough.
    if (_firstLaunchDateTime == _lastPromptDateTime) return elapsed >= MinutesUntilFirstPrompt * secondsPerMinute;
    return elapsed >= HoursBetweenPrompts * secondsPerHour;
}

void CorvidReviews::RequestInAppReview() {
    if (CanPromptReview() && !engine::Application::isEditor) StartFlow(false);
}

void CorvidReviews::OnRateButtonPressed() {
    // The last-prompt date moves only when a flow ends, so a press during a running flow still
    // comes here, and StartFlow ignores it without opening the store.
    if (CanPromptReview())
        StartFlow(true);
    else
        OpenStorePage();
}

bool CorvidReviews::OpenStorePage() { return engine::Browser::OpenURL(StorePageURL); }

void CorvidReviews::UpdateLastPromptDateTime() {
    _lastPromptDateTime = Now();
    WriteDate(LastPromptDateTimeKey, _lastPromptDateTime);
    engine::PlayerPrefs::Save();
}

bool CorvidReviews::FlowRunning() {
    return CorvidUtilities::Core::CorvidCoroutineRunner::Instance().IsSequenceRunning(flowName);
}

void CorvidReviews::StartFlow(bool openStoreUponFailure) {
    if (!_reviewManager) return;
    // One review card at a time: a second end of level during the flow asks nothing more.
    if (FlowRunning()) return;
    CorvidUtilities::Core::CorvidCoroutineRunner::Instance().StartSequence(
        flowName, StartReviewFlow(openStoreUponFailure));
}

engine::Sequence CorvidReviews::StartReviewFlow(bool openStoreUponFailure) {
    auto request = _reviewManager->RequestReviewFlow();
    // The lambda's copy of the shared pointer keeps the operation alive while the coroutine is
    // suspended, even if Shutdown drops the client.
    co_await engine::Until([request] { return request->isDone; });
    // An answer without an error can still lack a ticket, and launching needs one, so both are
    // checked.
    if (request->Error != ReviewErrorCode::NoError || !request->result) {
        if (openStoreUponFailure && request->Error != ReviewErrorCode::PlayStoreNotFound) OpenStorePage();
        co_return;
    }
    _reviewInfo = *request->result;

    // The client may have been replaced meanwhile (a new start in tests); use the live one.
    if (!_reviewManager) co_return;
    auto launch = _reviewManager->LaunchReviewFlow(*_reviewInfo);
    co_await engine::Until([launch] { return launch->isDone; });
    _reviewInfo.reset();
    // Only success moves the date. After a failure the review stays due, and the next request may
    // try again.
    if (launch->Error == ReviewErrorCode::NoError) {
        UpdateLastPromptDateTime();
    } else if (openStoreUponFailure && launch->Error != ReviewErrorCode::PlayStoreNotFound) {
        OpenStorePage();
    }
}

}  // namespace Corvidworks::Utilities
