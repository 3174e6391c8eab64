/*
 * Stores each player's saved games as rows told apart by player, name and copy number, and settles
 * a waiting second copy when the game is opened. The calls depend on an order: opening puts the
 * name into openGames_, reading and committing require it there, and a successful commit takes it
 * out, so a further commit needs a new open. Opening, reading, committing and deleting are posted
 * to the store, while listing and adding a second copy act at once.
 */
#include "engine/services/GameServicesSavedGames.h"

#include "engine/services/GameServicesStore.h"
#include "engine/services/SqliteStatement.h"

namespace engine {

namespace {
// Copy 0 is the stored saved game; copy 1 a second version waiting to be settled.
constexpr int64_t storedCopy = 0;
constexpr int64_t pendingCopy = 1;
}  // namespace

// Leaves a single row under the name, numbered as the stored copy, and describes it in out. A
// stored copy alone is kept, a pending one is settled against it, and with neither an empty save
// is made. out is written last, after the steps before it have succeeded.
bool GameServicesSavedGames::FinishOpen(const std::string& name, SavedGameConflictStrategy strategy, SavedGameMetadata& out) {
    return store_.InTransaction([&] {
        SqliteStatement copies(store_.db(), "SELECT copy, played_seconds, modified FROM saved_games "
                              "WHERE player_id = ?1 AND name = ?2 ORDER BY copy");
        copies.Bind(1, store_.playerId()).Bind(2, name);
        bool haveStored = false, havePending = false;
        double storedPlayed = 0, pendingPlayed = 0;
        int64_t storedModified = 0, pendingModified = 0;
        while (copies.Step() == SQLITE_ROW) {
            if (copies.Int(0) == storedCopy) {
                haveStored = true;
                storedPlayed = copies.Real(1);
                storedModified = copies.Int(2);
            } else {
                havePending = true;
                pendingPlayed = copies.Real(1);
                pendingModified = copies.Int(2);
            }
        }
        if (havePending) {
            // Without a stored copy there is nothing to weigh, so the pending one wins whatever
            // the strategy.
            bool pendingWins = !haveStored;
            if (haveStored) switch (strategy) {
                // This comparison and the next are strict, so a tie keeps the stored copy: 120
                // pending seconds against 120 stored lose, 121 win.
                case SavedGameConflictStrategy::UseLongestPlaytime: pendingWins = pendingPlayed > storedPlayed; break;
                case SavedGameConflictStrategy::UseMostRecentlySaved: pendingWins = pendingModified > storedModified; break;
                case SavedGameConflictStrategy::UseOriginal: pendingWins = false; break;
                case SavedGameConflictStrategy::UseUnmerged: pendingWins = true; break;
                }
            if (pendingWins) {
                // The stored row has to go first. Player, name and copy are unique together, so
                // renumbering the pending row while the stored one exists would fail.
                SqliteStatement drop(store_.db(), "DELETE FROM saved_games WHERE player_id = ?1 AND name = ?2 AND copy = ?3");
                if (!drop.Bind(1, store_.playerId()).Bind(2, name).Bind(3, storedCopy).Run()) return false;
                SqliteStatement promote(store_.db(), "UPDATE saved_games SET copy = ?3 WHERE player_id = ?1 AND name = ?2 AND copy = ?4");
                if (!promote.Bind(1, store_.playerId()).Bind(2, name).Bind(3, storedCopy).Bind(4, pendingCopy).Run()) return false;
            } else {
                SqliteStatement drop(store_.db(), "DELETE FROM saved_games WHERE player_id = ?1 AND name = ?2 AND copy = ?3");
                if (!drop.Bind(1, store_.playerId()).Bind(2, name).Bind(3, pendingCopy).Run()) return false;
            }
            // Whichever copy won is now the stored one, so the empty save below must not be made.
            haveStored = true;
        }
        if (!haveStored) {
            // Opening a name for the first time creates it, with no data and no time played, so an
            // unknown name is not an error.
            SqliteStatement make(store_.db(), "INSERT INTO saved_games (player_id, name, copy, data, played_seconds, modified) "
                                "VALUES (?1, ?2, ?3, ?4, 0, ?5)");
            if (!make.Bind(1, store_.playerId()).Bind(2, name).Bind(3, storedCopy).BindBlob(4, std::string()).Bind(5, store_.Now()).Run())
                return false;
        }
        // Reading the row back serves the kept, promoted and new cases alike, and gives the
        // description and data size, which were not fetched above.
        SqliteStatement read(store_.db(), "SELECT played_seconds, modified, description, length(data) FROM saved_games "
                            "WHERE player_id = ?1 AND name = ?2 AND copy = ?3");
        if (read.Bind(1, store_.playerId()).Bind(2, name).Bind(3, storedCopy).Step() != SQLITE_ROW) return false;
        out = SavedGameMetadata{name, read.Real(0), read.Int(1), read.Text(2), true, read.Int(3)};
        return true;
    });
}

void GameServicesSavedGames::OpenWithAutomaticConflictResolution(const std::string& name, SavedGameConflictStrategy strategy,
                                                            std::function<void(GameServicesStatus, SavedGameMetadata)> done) {
    store_.LogRequest("open saved game " + name);
    store_.Post([this, name, strategy, done = std::move(done)] {
        // Starts with just the name, which is what the callback gets when the open is refused.
        SavedGameMetadata meta{name};
        GameServicesStatus status = GameServicesStatus::Success;
        if (!store_.IsAuthenticated()) status = GameServicesStatus::NotAuthorized;
        else if (name.empty()) status = GameServicesStatus::NotFound;
        else if (!FinishOpen(name, strategy, meta)) {
            store_.Fail("saved game " + name + " could not be opened");
            status = GameServicesStatus::InternalError;
        } else {
            // Marked only after a successful open, since this mark is what lets ReadBinaryData and
            // CommitUpdate go ahead.
            openGames_.insert(name);
        }
        if (done) done(status, meta);
    });
}

// From the metadata passed in, the name selects the row and the rest is the base of the answer.
// Fields unset in the update keep their stored values.
void GameServicesSavedGames::CommitUpdate(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update,
                                     const std::string& data,
                                     std::function<void(GameServicesStatus, SavedGameMetadata)> done) {
    store_.LogRequest("commit saved game " + game.name + " (" + std::to_string(data.size()) + " bytes)");
    store_.Post([this, game, update, data, done = std::move(done)] {
        SavedGameMetadata meta = game;
        GameServicesStatus status = GameServicesStatus::Success;
        if (!store_.IsAuthenticated()) status = GameServicesStatus::NotAuthorized;
        else if (!openGames_.count(game.name)) status = GameServicesStatus::InternalError;  // not open, or committed
        else {
            int64_t now = store_.Now();
            bool ok = store_.InDurableTransaction([&] {
                SqliteStatement q(store_.db(), "UPDATE saved_games SET data = ?4, played_seconds = COALESCE(?5, played_seconds), "
                                 "description = COALESCE(?6, description), modified = ?7 "
                                 "WHERE player_id = ?1 AND name = ?2 AND copy = ?3");
                q.Bind(1, store_.playerId()).Bind(2, game.name).Bind(3, storedCopy).BindBlob(4, data).Bind(7, now);
                // An unset field leaves its parameter unbound, which SQLite treats as NULL, so
                // COALESCE falls back to the column's present value.
                if (update.totalPlayedSeconds) q.Bind(5, *update.totalPlayedSeconds);
                if (update.description) q.Bind(6, *update.description);
                // An UPDATE that matches no row still succeeds in SQLite, so the change count is
                // what shows that a stored copy was really there.
                return q.Run() && sqlite3_changes(store_.db()) == 1;
            });
            if (!ok) {
                store_.Fail("saved game " + game.name + " could not be committed");
                status = GameServicesStatus::InternalError;
            } else {
                // Closed only once the write has succeeded; after a failed commit the game stays
                // open and the commit can be tried again.
                openGames_.erase(game.name);
                if (update.totalPlayedSeconds) meta.totalPlayedSeconds = *update.totalPlayedSeconds;
                if (update.description) meta.description = *update.description;
                meta.lastModified = now;
                meta.dataSize = static_cast<int64_t>(data.size());
                meta.isOpen = false;
            }
        }
        if (done) done(status, meta);
    });
}

void GameServicesSavedGames::ReadBinaryData(const SavedGameMetadata& game,
                                       std::function<void(GameServicesStatus, std::string)> done) {
    store_.Post([this, game, done = std::move(done)] {
        std::string data;
        GameServicesStatus status = GameServicesStatus::Success;
        if (!store_.IsAuthenticated()) status = GameServicesStatus::NotAuthorized;
        else if (!openGames_.count(game.name)) status = GameServicesStatus::InternalError;
        else {
            // Reads the stored copy alone; a second copy added since the open stays out of sight
            // until the next open settles it.
            SqliteStatement q(store_.db(), "SELECT data FROM saved_games WHERE player_id = ?1 AND name = ?2 AND copy = ?3");
            if (q.Bind(1, store_.playerId()).Bind(2, game.name).Bind(3, storedCopy).Step() == SQLITE_ROW) data = q.Blob(0);
            else status = GameServicesStatus::NotFound;
        }
        if (done) done(status, std::move(data));
    });
}

void GameServicesSavedGames::Delete(const SavedGameMetadata& game) {
    store_.LogRequest("delete saved game " + game.name);
    store_.Post([this, game] {
        if (!store_.IsAuthenticated()) return;
        // No copy number in the condition, so a pending copy goes as well and cannot bring the
        // game back at the next open.
        SqliteStatement q(store_.db(), "DELETE FROM saved_games WHERE player_id = ?1 AND name = ?2");
        if (!q.Bind(1, store_.playerId()).Bind(2, game.name).Run()) store_.Fail("saved game " + game.name + " could not be deleted");
        // A commit that runs after this finds the game not open and is refused.
        openGames_.erase(game.name);
    });
}

// Writes only the pending copy; the stored one stays as it is until the next open weighs the two.
// At most one copy waits per name, so a second call before that open replaces the data, play time
// and time of the first.
bool GameServicesSavedGames::AddConflictingCopy(const std::string& name, const std::string& data, double totalPlayedSeconds) {
    if (!store_.IsAuthenticated() || name.empty()) return false;
    SqliteStatement q(store_.db(), "INSERT INTO saved_games (player_id, name, copy, data, played_seconds, modified) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(player_id, name, copy) DO UPDATE SET "
                     "data = excluded.data, played_seconds = excluded.played_seconds, modified = excluded.modified");
    bool ok = q.Bind(1, store_.playerId()).Bind(2, name).Bind(3, pendingCopy).BindBlob(4, data).Bind(5, totalPlayedSeconds)
                  .Bind(6, store_.Now()).Run();
    if (!ok) store_.Fail("a second copy of " + name + " could not be kept");
    return ok;
}

std::vector<SavedGameMetadata> GameServicesSavedGames::ListSavedGames() const {
    std::vector<SavedGameMetadata> out;
    if (!store_.IsAuthenticated()) return out;
    // Choosing the stored copy lists each name once. A name that has only a pending copy does not
    // appear until an open has promoted it.
    SqliteStatement q(store_.db(), "SELECT name, played_seconds, modified, description, length(data) FROM saved_games "
                     "WHERE player_id = ?1 AND copy = ?2 ORDER BY name");
    q.Bind(1, store_.playerId()).Bind(2, storedCopy);
    while (q.Step() == SQLITE_ROW)
        out.push_back({q.Text(0), q.Real(1), q.Int(2), q.Text(3), openGames_.count(q.Text(0)) > 0, q.Int(4)});
    return out;
}

}  // namespace engine
