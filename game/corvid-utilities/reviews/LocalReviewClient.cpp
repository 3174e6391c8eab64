/*
 * Answers both steps of an in-app review at once: each operation handed back is already done and
 * carries a result on success alone. A request opens a ticket, and a launch has to present that
 * same ticket before it adds a dated line to the prompt record, so the request must come first.
 * The record is a file or, when no data folder is known, a string in memory.
 */
#include "game/corvid-utilities/reviews/LocalReviewClient.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/BackgroundWriter.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileIO.h"
#include "game/corvid-utilities/reviews/LocalDateTime.h"

namespace Corvidworks::Utilities {

namespace {

constexpr const char* logTag = "Review";

template <class Result>
std::shared_ptr<ReviewOperation<Result>> Answered(ReviewErrorCode error) {
    auto operation = std::make_shared<ReviewOperation<Result>>();
    operation->Error = error;
    operation->isDone = true;
    return operation;
}

}  // namespace

std::string LocalReviewClient::RecordPath() {
    const std::string& folder = engine::Application::persistentDataPath;
    return folder.empty() ? std::string() : engine::DataFolder::PathOf(folder, RecordFileName);
}

std::shared_ptr<ReviewOperation<PlayReviewInfo>> LocalReviewClient::RequestReviewFlow() {
    if (!storeInstalled) return Answered<PlayReviewInfo>(ReviewErrorCode::PlayStoreNotFound);
    auto operation = Answered<PlayReviewInfo>(requestAnswer);
    if (requestAnswer == ReviewErrorCode::NoError) {
        // Tickets start at 1, which leaves 0 free to mean that none is open. A second request
        // replaces the open ticket: after requests answered with 1 and 2, a launch with 1 is
        // refused.
        openTicket_ = nextTicket_++;
        operation->result = PlayReviewInfo{openTicket_};
    }
    return operation;
}

std::shared_ptr<ReviewOperation<>> LocalReviewClient::LaunchReviewFlow(const PlayReviewInfo& info) {
    if (!storeInstalled) return Answered<NoResult>(ReviewErrorCode::PlayStoreNotFound);
    // A ticket is good for one launch.
    if (info.ticket == 0 || info.ticket != openTicket_) return Answered<NoResult>(ReviewErrorCode::ErrorLaunchingFlow);
    // Used up before launchAnswer is looked at, so a launch set to fail also needs a new request
    // before the next try.
    openTicket_ = 0;
    if (launchAnswer != ReviewErrorCode::NoError) return Answered<NoResult>(launchAnswer);

    const std::string entry = LocalDateTime::SystemNow().Format() + "\n";
    const std::string path = RecordPath();
    if (path.empty()) {
        memoryRecord_ += entry;
    } else {
        // The read sees a record still being written; the new one is written off the main loop.
        std::string record = engine::FileIO::ReadWholeFile(path).value_or("");
        // The write takes the full text, so the earlier entries are joined in front of the new
        // one. A failed write leaves a warning in the log and the launch still answers NoError.
        engine::BackgroundWriter::Main().Write(path, record + entry, [](bool ok, const std::string& error) {
            if (!ok) engine::Log::Warning(logTag, "the review prompt could not be recorded: " + error);
        });
    }
    engine::Log::Info(logTag, "the in-app review card was shown");
    auto operation = Answered<NoResult>(ReviewErrorCode::NoError);
    operation->result = NoResult{};
    return operation;
}

int LocalReviewClient::PromptsShown() const {
    const std::string path = RecordPath();
    const std::string record = path.empty() ? memoryRecord_ : engine::FileIO::ReadWholeFile(path).value_or("");
    // Each entry ends in one newline, so two entries count as 2 and an empty record as 0.
    return static_cast<int>(std::count(record.begin(), record.end(), '\n'));
}

}  // namespace Corvidworks::Utilities
