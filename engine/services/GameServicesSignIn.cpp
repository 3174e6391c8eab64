/*
 * Signs players in and out, and keeps profiles, the remembered sign-in and friends in two tables
 * of the store's database. Requests that take a callback are queued with the store and see the
 * session as it stands at delivery, while sign-out and adding a friend act at once. An interactive
 * sign-in writes the player's row before it starts the session, and a later silent sign-in finds
 * its player through that row. Friends are listed only during a session whose player's row records
 * consent.
 */
#include "engine/services/GameServicesSignIn.h"

#include "engine/services/GameServicesStore.h"
#include "engine/services/SqliteStatement.h"

namespace engine {

bool GameServicesSignIn::IsAuthenticated() const { return store_.IsAuthenticated(); }

// Reads the profile afresh on each call; empty without a session, and also when the session's
// player has no row.
std::optional<GameServicesPlayer> GameServicesSignIn::CurrentPlayer() const {
    if (!store_.IsAuthenticated()) return std::nullopt;
    SqliteStatement q(store_.db(), "SELECT id, display_name FROM players WHERE id = ?1");
    q.Bind(1, store_.playerId());
    if (q.Step() != SQLITE_ROW) return std::nullopt;
    return GameServicesPlayer{q.Text(0), q.Text(1)};
}

// Should several rows be marked signed in, the latest sign-in wins.
std::optional<GameServicesPlayer> GameServicesSignIn::RememberedPlayer() const {
    SqliteStatement q(store_.db(),
                      "SELECT id, display_name FROM players WHERE signed_in = 1 ORDER BY last_sign_in DESC LIMIT 1");
    if (q.Step() != SQLITE_ROW) return std::nullopt;
    return GameServicesPlayer{q.Text(0), q.Text(1)};
}

bool GameServicesSignIn::RememberPlayer(const GameServicesPlayer& player, bool signedIn) {
    // Both writes stand or fall together: if the second fails, the previous player stays marked.
    // With A marked, remembering B as signed in sets A to 0 and B to 1.
    return store_.InTransaction([&] {
        SqliteStatement others(store_.db(), "UPDATE players SET signed_in = 0 WHERE id <> ?1");
        if (signedIn && !others.Bind(1, player.id).Run()) return false;
        // The update leaves friends_access alone, so consent given earlier survives a new sign-in.
        SqliteStatement up(store_.db(),
                           "INSERT INTO players (id, display_name, signed_in, last_sign_in) VALUES (?1, ?2, ?3, ?4) "
                           "ON CONFLICT(id) DO UPDATE SET display_name = excluded.display_name, "
                           "signed_in = excluded.signed_in, last_sign_in = excluded.last_sign_in");
        return up.Bind(1, player.id)
            .Bind(2, player.displayName)
            .Bind(3, int64_t{signedIn ? 1 : 0})
            .Bind(4, store_.Now())
            .Run();
    });
}

void GameServicesSignIn::SignIn(std::function<void(GameServicesStatus)> done) {
    store_.LogRequest("interactive sign-in requested");
    store_.Post([this, done = std::move(done)] {
        // With no prompt installed, the default answer is Success for "local-player".
        GameServicesSignInAnswer answer = signInPrompt_ ? signInPrompt_() : GameServicesSignInAnswer{};
        GameServicesStatus status = answer.status;
        // A closed store overrides whatever the prompt answered, even Canceled.
        if (!store_.isOpen()) status = GameServicesStatus::InternalError;
        if (status == GameServicesStatus::Success) {
            if (answer.player.id.empty()) {
                store_.Refuse("sign-in could not be remembered", "the sign-in answer names no player");
                status = GameServicesStatus::InternalError;
            } else if (!RememberPlayer(answer.player, true)) {
                store_.Fail("sign-in could not be remembered");
                status = GameServicesStatus::InternalError;
            } else {
                // Reached only once the row is written; a refused or failed sign-in leaves a
                // session already running as it was.
                store_.StartSession(answer.player.id);
            }
        }
        store_.LogRequest(std::string("interactive sign-in: ") + StatusName(status));
        if (done) done(status);
    });
}

// Writes nothing, so last_sign_in keeps the time of the interactive sign-in.
void GameServicesSignIn::Authenticate(std::function<void(GameServicesStatus)> done) {
    store_.LogRequest("silent sign-in requested");
    store_.Post([this, done = std::move(done)] {
        GameServicesStatus status = GameServicesStatus::Success;
        if (!store_.isOpen()) {
            status = GameServicesStatus::InternalError;
        } else if (auto player = RememberedPlayer()) {
            store_.StartSession(player->id);
        } else {
            status = GameServicesStatus::Canceled;  // nobody to sign in without asking
        }
        store_.LogRequest(std::string("silent sign-in: ") + StatusName(status));
        if (done) done(status);
    });
}

// Runs at once, so a sign-in still queued is delivered afterwards and can start a new session.
void GameServicesSignIn::SignOut() {
    if (store_.IsAuthenticated()) {
        SqliteStatement q(store_.db(), "UPDATE players SET signed_in = 0 WHERE id = ?1");
        if (!q.Bind(1, store_.playerId()).Run()) store_.Fail("sign-out could not be remembered");
    }
    // Comes last because it clears the player id the update binds; the session ends even when that
    // write fails.
    store_.EndSession();
}

void GameServicesSignIn::LoadUsers(const std::vector<std::string>& ids,
                                   std::function<void(std::vector<GameServicesPlayer>)> done) {
    // The ids are copied because the caller's vector may be gone by delivery. No session is
    // needed, and a repeated id gives a repeated profile: a, x, a with x unknown yields a, a.
    store_.Post([this, ids, done = std::move(done)] {
        std::vector<GameServicesPlayer> out;
        for (const std::string& id : ids) {
            SqliteStatement q(store_.db(), "SELECT id, display_name FROM players WHERE id = ?1");
            if (q.Bind(1, id).Step() == SQLITE_ROW) out.push_back({q.Text(0), q.Text(1)});
        }
        if (done) done(std::move(out));
    });
}

GameServicesSignIn::FriendsAccess GameServicesSignIn::GetLastFriendsAccess() const {
    if (!store_.IsAuthenticated()) return FriendsAccess::NotAuthorized;
    SqliteStatement q(store_.db(), "SELECT friends_access FROM players WHERE id = ?1");
    // A missing row counts as consent not yet given, just like a stored 0.
    if (q.Bind(1, store_.playerId()).Step() == SQLITE_ROW && q.Int(0) == 1) return FriendsAccess::Granted;
    return FriendsAccess::ResolutionRequired;
}

void GameServicesSignIn::ShowFriendsConsent(std::function<void(GameServicesUIStatus)> done) {
    store_.Post([this, done = std::move(done)] {
        GameServicesUIStatus status =
            store_.IsAuthenticated() ? friendsConsentAnswer_ : GameServicesUIStatus::NotAuthorized;
        // Any other answer leaves the stored access untouched: a player who granted it before and
        // now closes the screen keeps friends_access at 1.
        if (status == GameServicesUIStatus::Valid) {
            SqliteStatement q(store_.db(), "UPDATE players SET friends_access = 1 WHERE id = ?1");
            if (!q.Bind(1, store_.playerId()).Run()) {
                store_.Fail("friends access could not be remembered");
                status = GameServicesUIStatus::InternalError;
            }
        }
        if (done) done(status);
    });
}

// Friendship is stored one way, from the signed-in player to the friend. Without a session, with
// an empty id or with the player's own id, nothing happens.
void GameServicesSignIn::AddFriend(const GameServicesPlayer& friendPlayer) {
    if (!store_.IsAuthenticated() || friendPlayer.id.empty() || friendPlayer.id == store_.playerId()) return;
    bool ok = store_.InTransaction([&] {
        // The profile goes in with the friendship because LoadFriends joins on it and would leave
        // out a friend without one. A new row starts as not signed in; an existing one changes
        // only its name.
        SqliteStatement p(store_.db(), "INSERT INTO players (id, display_name) VALUES (?1, ?2) "
                                       "ON CONFLICT(id) DO UPDATE SET display_name = excluded.display_name");
        if (!p.Bind(1, friendPlayer.id).Bind(2, friendPlayer.displayName).Run()) return false;
        SqliteStatement f(store_.db(), "INSERT OR IGNORE INTO friends (player_id, friend_id) VALUES (?1, ?2)");
        return f.Bind(1, store_.playerId()).Bind(2, friendPlayer.id).Run();
    });
    if (!ok) store_.Fail("friend could not be added");
}

void GameServicesSignIn::LoadFriends(std::function<void(GameServicesStatus, std::vector<GameServicesPlayer>)> done) {
    store_.Post([this, done = std::move(done)] {
        std::vector<GameServicesPlayer> out;
        GameServicesStatus status = GameServicesStatus::Success;
        // Checked at delivery, so consent queued ahead of this request already counts. Without
        // access the list stays empty.
        switch (GetLastFriendsAccess()) {
        case FriendsAccess::NotAuthorized: status = GameServicesStatus::NotAuthorized; break;
        case FriendsAccess::ResolutionRequired: status = GameServicesStatus::Canceled; break;
        case FriendsAccess::Granted: {
            // The id breaks ties, giving friends with the same display name a fixed order.
            SqliteStatement q(store_.db(), "SELECT p.id, p.display_name FROM friends f JOIN players p ON p.id = f.friend_id "
                                           "WHERE f.player_id = ?1 ORDER BY p.display_name, p.id");
            q.Bind(1, store_.playerId());
            while (q.Step() == SQLITE_ROW) out.push_back({q.Text(0), q.Text(1)});
            break;
        }
        }
        if (done) done(status, std::move(out));
    });
}

}  // namespace engine
