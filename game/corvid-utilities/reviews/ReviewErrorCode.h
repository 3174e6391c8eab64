#pragma once
// How an in-app review operation ended.
namespace Corvidworks::Utilities {

enum class ReviewErrorCode {
    NoError = 0,
    ErrorRequestingFlow = 1,
    ErrorLaunchingFlow = 2,
    PlayStoreNotFound = 3,  // the device has no store to review in
};

}  // namespace Corvidworks::Utilities
