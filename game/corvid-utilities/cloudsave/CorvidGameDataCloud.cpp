/*
 * Forwards the game data store's calls to CorvidCloud, converting between strings and bytes, so
 * the busy check, sign-in and events there apply to them too.
 */
#include "game/corvid-utilities/cloudsave/CorvidGameDataCloud.h"

#include "game/corvid-utilities/cloudsave/CorvidCloud.h"

namespace CorvidUtilities::CloudSave {

CorvidGameDataCloud& CorvidGameDataCloud::Instance() {
    static CorvidGameDataCloud instance;
    return instance;
}

void CorvidGameDataCloud::SetTotalPlayTime(float seconds) { CorvidCloud::TotalPlayTime = seconds; }

void CorvidGameDataCloud::SaveData(const std::string& fileName, const std::string& bytes, std::function<void(bool)> done) {
    CorvidCloud::SaveData(fileName, bytes, std::move(done));
}

void CorvidGameDataCloud::LoadGameData(const std::string& fileName, std::function<void(std::optional<std::string>)> done) {
    CorvidCloud::LoadGameDataAsBytes(fileName, [done](std::optional<Bytes> bytes) {
        if (!done) return;
        // A failed load and an empty blob become the same answer, so the receiver cannot tell them
        // apart.
        if (!bytes || bytes->empty()) done(std::nullopt);
        else done(std::string(bytes->begin(), bytes->end()));
    });
}

}  // namespace CorvidUtilities::CloudSave
