#pragma once
// Keeps each blob as a saved game of the game-services client, opened with automatic conflict
// resolution by the strategy given at construction, with the played time in its metadata.
#include "engine/services/GameServicesStore.h"
#include "game/corvid-utilities/cloudsave/CorvidCloudImplementation.h"

namespace CorvidUtilities::CloudSave {

class CorvidCloudSavedGamesImplementation : public CorvidCloudImplementation {
public:
    explicit CorvidCloudSavedGamesImplementation(engine::SavedGameConflictStrategy conflictResolutionStrategy)
        : _conflictResolutionStrategy(conflictResolutionStrategy) {}

    engine::SavedGameConflictStrategy _conflictResolutionStrategy;

    void SaveGameData(const std::string& filename, const Bytes& bytes, std::function<void(bool)> callback) override;
    void LoadGameData(const std::string& filename, std::function<void(std::optional<Bytes>)> callback) override;
    void DeleteGameData(const std::string& filename, std::function<void(bool)> callback) override;
};

}  // namespace CorvidUtilities::CloudSave
