#pragma once
// The in-app review on this device: a request hands out a ticket, a launch "shows" the review
// card, which here means a line in the log and an entry in the prompt record, "review-prompts.txt"
// in the data folder (one local date and time per line, written whole and atomically). The
// answers are ready at once; the review flow still picks them up on the next frame. The store
// and the two steps can be set to fail, as on a device without a store.
#include <string>

#include "game/corvid-utilities/reviews/InAppReviewClient.h"

namespace Corvidworks::Utilities {

class LocalReviewClient : public InAppReviewClient {
public:
    static constexpr const char* RecordFileName = "review-prompts.txt";

    bool storeInstalled = true;                                // false: every request answers PlayStoreNotFound
    ReviewErrorCode requestAnswer = ReviewErrorCode::NoError;  // what a request answers with a store
    ReviewErrorCode launchAnswer = ReviewErrorCode::NoError;   // what a launch answers

    std::shared_ptr<ReviewOperation<PlayReviewInfo>> RequestReviewFlow() override;
    std::shared_ptr<ReviewOperation<>> LaunchReviewFlow(const PlayReviewInfo& info) override;

    // The record's path (empty when the data folder is not known: the record is then kept in
    // memory only), and how many review cards it holds.
    static std::string RecordPath();
    int PromptsShown() const;

private:
    int64_t nextTicket_ = 1;
    int64_t openTicket_ = 0;   // the ticket handed out and not yet used
    std::string memoryRecord_;  // without a data folder
};

}  // namespace Corvidworks::Utilities
