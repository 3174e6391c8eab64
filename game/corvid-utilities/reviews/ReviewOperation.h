#pragma once
// An asynchronous request to the review client: done once the client has answered, with an
// error code and, for a request that returns something, its result.
#include <optional>

#include "game/corvid-utilities/reviews/ReviewErrorCode.h"

namespace Corvidworks::Utilities {

struct NoResult {};

template <class Result = NoResult>
struct ReviewOperation {
    bool isDone = false;
    ReviewErrorCode Error = ReviewErrorCode::NoError;
    std::optional<Result> result;

    bool succeeded() const { return isDone && Error == ReviewErrorCode::NoError; }
};

}  // namespace Corvidworks::Utilities
