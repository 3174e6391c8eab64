#pragma once
// When the game may ask the player for a store review, and the in-app review flow itself. The
// first review may come 15 minutes after the very first start, later ones at least 24 hours
// after the previous one that was shown. A rate button that finds no review due, or whose
// review cannot be shown, opens the store page instead (unless the device has no store). The
// usage metrics live in the preference store under "corvidReview_" keys, dates as text in the
// device culture's general date and long time pattern.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Sequence.h"
#include "game/corvid-utilities/reviews/InAppReviewClient.h"
#include "game/corvid-utilities/reviews/LocalDateTime.h"

namespace Corvidworks::Utilities {

class CorvidReviews {
public:
    static constexpr int LaunchesUntilPrompt = 0;
    static constexpr int SeparateDaysPlayedUntilFirstPrompt = 0;
    static constexpr int MinutesUntilFirstPrompt = 15;
    static constexpr int HoursBetweenPrompts = 24;

    static constexpr const char* LaunchCountKey = "corvidReview_launchCount";
    static constexpr const char* SeparateDaysPlayedKey = "corvidReview_separateDaysPlayed";
    static constexpr const char* LastLaunchDateTimeKey = "corvidReview_lastLaunchDateTime";
    static constexpr const char* FirstLaunchDateTimeKey = "corvidReview_firstLaunchDateTime";
    static constexpr const char* LastPromptDateTimeKey = "corvidReview_lastPromptDateTime";

    static inline std::string StorePageURL = "https://play.google.com/store/apps/details?id=com.dirtline.bmx";

    static inline int _launchCount = 0;
    static inline int _separateDaysPlayed = 1;
    static inline LocalDateTime _firstLaunchDateTime;
    static inline LocalDateTime _lastPromptDateTime;
    static inline std::unique_ptr<InAppReviewClient> _reviewManager;
    static inline std::optional<PlayReviewInfo> _reviewInfo;

    // The clock and the client the game uses; tests replace them before Initialize.
    static inline std::function<LocalDateTime()> Now = [] { return LocalDateTime::SystemNow(); };
    static inline std::function<std::unique_ptr<InAppReviewClient>()> CreateReviewClient;  // empty: the local client

    // At application start, once: counts the launch and the days played, and reads (or, on the
    // first start, writes) the first-launch and last-prompt dates.
    static void Initialize();
    static bool isInitialized() { return _isInitialized; }
    // At application exit: drops the client and the metrics read at start (the stored ones stay).
    static void Shutdown();

    // At the end of a level: starts the review flow when a review is due; never opens the store.
    static void RequestInAppReview();
    // For a rate button: the review flow when due, otherwise (and when it fails) the store page.
    static void OnRateButtonPressed();
    static bool CanPromptReview();
    static bool OpenStorePage();
    static void UpdateLastPromptDateTime();
    // A review flow is under way on the shared runner.
    static bool FlowRunning();

private:
    static engine::Sequence StartReviewFlow(bool openStoreUponFailure);
    static void StartFlow(bool openStoreUponFailure);
    // The stored date, or none when it is absent or no longer reads in the device's culture.
    static std::optional<LocalDateTime> ReadDate(const char* key);
    static void WriteDate(const char* key, const LocalDateTime& when);
    static inline bool _isInitialized = false;
};

}  // namespace Corvidworks::Utilities
