#pragma once
// Saved games on the device's game services: opened by name for the signed-in player, read,
// committed whole with their played time, deleted. A second copy left by another device or an
// interrupted commit is settled on the next open by the caller's strategy.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/services/GameServicesTypes.h"

namespace engine {

class GameServicesStore;

class GameServicesSavedGames {
public:
    explicit GameServicesSavedGames(GameServicesStore& store) : store_(store) {}
    GameServicesSavedGames(const GameServicesSavedGames&) = delete;
    GameServicesSavedGames& operator=(const GameServicesSavedGames&) = delete;

    // Opens (creating when missing) the signed-in player's saved game. A copy left pending by an
    // interrupted commit is settled with the strategy, and the loser is dropped.
    void OpenWithAutomaticConflictResolution(const std::string& name, SavedGameConflictStrategy strategy,
                                             std::function<void(GameServicesStatus, SavedGameMetadata)> done);
    // Replaces the data of an open saved game and applies the metadata update; closes it.
    void CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update, const std::string& data,
                      std::function<void(GameServicesStatus, SavedGameMetadata)> done);
    void ReadBinaryData(const SavedGameMetadata& game, std::function<void(GameServicesStatus, std::string)> done);
    void Delete(const SavedGameMetadata& game);
    // Leaves data as a second copy of the saved game beside the stored one, as another device's
    // upload does: the next open settles the two.
    bool AddConflictingCopy(const std::string& name, const std::string& data, double totalPlayedSeconds);
    std::vector<SavedGameMetadata> ListSavedGames() const;
    // Forgets every open saved game (the player signed out).
    void CloseAll() { openGames_.clear(); }

private:
    bool FinishOpen(const std::string& name, SavedGameConflictStrategy strategy, SavedGameMetadata& out);

    GameServicesStore& store_;
    std::set<std::string> openGames_;  // saved games opened and not yet committed
};

}  // namespace engine
