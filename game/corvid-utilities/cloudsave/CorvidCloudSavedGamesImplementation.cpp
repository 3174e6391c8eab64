/*
 * Performs each operation in two steps on the saved-games service: the name is opened with
 * automatic conflict resolution, then the metadata from that open is used to commit, read or
 * delete. A save or load that fails at either step answers false or nothing, and a service that
 * cannot be reached is answered before the method returns. The played time travels in the
 * metadata, taken from CorvidCloud::TotalPlayTime on a save and put back there by a load.
 */
#include "game/corvid-utilities/cloudsave/CorvidCloudSavedGamesImplementation.h"

#include <cmath>

#include "game/corvid-utilities/cloudsave/CorvidCloud.h"

namespace CorvidUtilities::CloudSave {

using engine::GameServicesStatus;
using engine::GameServicesSavedGames;
using engine::GameServicesStore;
using engine::SavedGameMetadata;

namespace {
// The client's saved-games service, or nothing when it cannot be reached.
GameServicesSavedGames* SavedGames() {
    // Asked anew for each operation, so a store that opens later is picked up without rebuilding
    // the back end.
    GameServicesStore& store = GameServicesStore::Main();
    return store.isOpen() ? &store.savedGames() : nullptr;
}
}  // namespace

void CorvidCloudSavedGamesImplementation::SaveGameData(const std::string& filename, const Bytes& bytes,
                                                   std::function<void(bool)> callback) {
    GameServicesSavedGames* savedGames = SavedGames();
    if (!savedGames) {
        if (callback) callback(false);
        return;
    }
    engine::SavedGameMetadataUpdate update;
    // Filled in before the open, so the metadata holds the played time at the moment of the save
    // call and not when the service answers.
    update.totalPlayedSeconds = static_cast<double>(CorvidCloud::TotalPlayTime);
    // The lambda owns this copy, because the bytes reference may be gone by the time the open
    // answers.
    std::string data(bytes.begin(), bytes.end());
    savedGames->OpenWithAutomaticConflictResolution(
        filename, _conflictResolutionStrategy,
        [savedGames, update, data, callback](GameServicesStatus status, SavedGameMetadata game) {
            if (status != GameServicesStatus::Success) {
                if (callback) callback(false);
                return;
            }
            // Opening writes nothing of ours; the save counts as done only when this commit
            // succeeds.
            savedGames->CommitUpdate(game, update, data, [callback](GameServicesStatus committed, SavedGameMetadata) {
                if (callback) callback(committed == GameServicesStatus::Success);
            });
        });
}

void CorvidCloudSavedGamesImplementation::LoadGameData(const std::string& filename,
                                                   std::function<void(std::optional<Bytes>)> callback) {
    GameServicesSavedGames* savedGames = SavedGames();
    if (!savedGames) {
        if (callback) callback(std::nullopt);
        return;
    }
    savedGames->OpenWithAutomaticConflictResolution(
        filename, _conflictResolutionStrategy, [savedGames, callback](GameServicesStatus status, SavedGameMetadata game) {
            if (status != GameServicesStatus::Success) {
                if (callback) callback(std::nullopt);
                return;
            }
            // The metadata is captured along with the callback because the played time is taken
            // from it after the read.
            savedGames->ReadBinaryData(game, [game, callback](GameServicesStatus read, std::string data) {
                if (read != GameServicesStatus::Success) {
                    if (callback) callback(std::nullopt);
                    return;
                }
                // Changed only after a successful read and before the callback, so the callback
                // already sees the loaded time. Fractions are dropped: 125.9 seconds comes back as
                // 125.
                CorvidCloud::TotalPlayTime = static_cast<float>(std::floor(game.totalPlayedSeconds));
                if (callback) callback(Bytes(data.begin(), data.end()));
            });
        });
}

void CorvidCloudSavedGamesImplementation::DeleteGameData(const std::string& filename, std::function<void(bool)> callback) {
    GameServicesSavedGames* savedGames = SavedGames();
    if (!savedGames) {
        if (callback) callback(false);
        return;
    }
    savedGames->OpenWithAutomaticConflictResolution(
        filename, _conflictResolutionStrategy, [savedGames, callback](GameServicesStatus status, SavedGameMetadata game) {
            bool opened = status == GameServicesStatus::Success;
            // Delete is called without a callback, so the answer reports the result of the open.
            if (opened) savedGames->Delete(game);
            if (callback) callback(opened);
        });
}

}  // namespace CorvidUtilities::CloudSave
