#pragma once
// The platform's in-app review: first a review flow is requested, which answers with a ticket,
// then the flow is launched with it, which shows the review card. Both answer later through
// the operation they return. Whether the player actually rated is never told.
#include <memory>

#include "game/corvid-utilities/reviews/PlayReviewInfo.h"
#include "game/corvid-utilities/reviews/ReviewOperation.h"

namespace Corvidworks::Utilities {

class InAppReviewClient {
public:
    virtual ~InAppReviewClient() = default;
    virtual std::shared_ptr<ReviewOperation<PlayReviewInfo>> RequestReviewFlow() = 0;
    virtual std::shared_ptr<ReviewOperation<>> LaunchReviewFlow(const PlayReviewInfo& info) = 0;
};

}  // namespace Corvidworks::Utilities
