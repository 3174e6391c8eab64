// The device's game-services store: answers on the main loop, sign-in that persists in the
// file, best scores per span, saved games with conflict settling, achievement progress.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>

#include <sqlite3.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/GameServicesFrame.h"
#include "engine/services/GameServicesStore.h"

using namespace engine;

namespace {

// Runs a real store on a database file in a temporary folder. Requests are queued and answered by
// DeliverPending, so the helpers send a request, deliver it and return the answer as a plain
// value. The store reads its time from the field now, which a test moves forward to reach another
// day or week. Reopen stands for a new session on the same file.
struct GameServicesStoreTest : ::testing::Test {
    std::filesystem::path folder;
    std::unique_ptr<GameServicesStore> store;
    int64_t now = 1700000000;  // a Tuesday, 22:13 UTC

    void SetUp() override {
        // The process id and the test's name keep apart runs that go on at the same time.
        folder = std::filesystem::temp_directory_path() /
                 ("dirtline-gs-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder left by an earlier run may have the same name.
        // Its old database would otherwise be opened as this test's own.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Log::SetEchoToStderr(false);
        Reopen();
    }
    void TearDown() override {
        // The store closes its database before the folder under it is removed.
        store.reset();
        std::filesystem::remove_all(folder);
        Log::SetEchoToStderr(true);
    }
    std::string Path() const { return (folder / GameServicesStore::FileName).string(); }
    // The old store is destroyed before the new one is made, so the two do not hold the file
    // together. The clock belongs to the store object and must be set again. It reads now at each
    // call, so changing the field is enough to move time.
    void Reopen() {
        store.reset();
        store = std::make_unique<GameServicesStore>(Path());
        store->SetClock([this] { return now; });
    }
    // Answers the sign-in prompt with the given player and delivers it. A player already signed in
    // is replaced without a sign-out, which the leaderboard tests use to switch riders.
    void SignInAs(const std::string& id, const std::string& name) {
        store->signIn().SetSignInPrompt([id, name] { return GameServicesSignInAnswer{GameServicesStatus::Success, {id, name}}; });
        store->signIn().SignIn({});
        store->DeliverPending();
        ASSERT_TRUE(store->IsAuthenticated());
    }
    // Passes no callback, so a caller learns the outcome from a later Load or from lastError.
    void Submit(const std::string& board, int64_t score) {
        store->leaderboards().SubmitScore(board, score);
        store->DeliverPending();
    }
    // The status starts as an error, so an answer that never comes is not taken for a success. The
    // callback writes to a local by reference, which works because the delivery happens before the
    // return. Positions count from 1, and by default the first ten are asked for.
    LeaderboardScores Load(const std::string& board, LeaderboardTimeSpan span = LeaderboardTimeSpan::AllTime,
                           LeaderboardCollection collection = LeaderboardCollection::Public, int64_t start = 1,
                           int count = 10) {
        LeaderboardScores out;
        out.status = GameServicesStatus::InternalError;
        store->leaderboards().LoadScores(board, span, collection, start, count, [&](LeaderboardScores s) { out = std::move(s); });
        store->DeliverPending();
        return out;
    }
    // The status is checked inside the callback, so a callback that never ran would check nothing.
    // The answered flag closes that gap.
    SavedGameMetadata Open(const std::string& name,
                           SavedGameConflictStrategy strategy = SavedGameConflictStrategy::UseLongestPlaytime,
                           GameServicesStatus expected = GameServicesStatus::Success) {
        SavedGameMetadata out;
        bool answered = false;
        store->savedGames().OpenWithAutomaticConflictResolution(name, strategy, [&](GameServicesStatus s, SavedGameMetadata m) {
            EXPECT_EQ(s, expected);
            out = m;
            answered = true;
        });
        store->DeliverPending();
        EXPECT_TRUE(answered);
        return out;
    }
    // Starts as NotFound, which differs from both the success and the internal error that the
    // tests expect, so a missing answer makes them fail.
    GameServicesStatus Commit(const SavedGameMetadata& game, const std::string& data, double played) {
        GameServicesStatus out = GameServicesStatus::NotFound;
        SavedGameMetadataUpdate update;
        update.totalPlayedSeconds = played;
        store->savedGames().CommitUpdate(game, update, data, [&](GameServicesStatus s, SavedGameMetadata) { out = s; });
        store->DeliverPending();
        return out;
    }
    std::string Read(const SavedGameMetadata& game) {
        std::string out = "<none>";
        store->savedGames().ReadBinaryData(game, [&](GameServicesStatus s, std::string d) {
            if (s == GameServicesStatus::Success) out = d;
        });
        store->DeliverPending();
        return out;
    }
};

TEST_F(GameServicesStoreTest, AnswersComeFromDeliveryNotFromTheCall) {
    bool answered = false;
    store->signIn().SignIn([&](GameServicesStatus) { answered = true; });
    EXPECT_FALSE(answered);
    EXPECT_FALSE(store->IsAuthenticated()) << "the sign-in happens when it is delivered";
    // An answer that asks again waits for the next delivery.
    int second = 0;
    store->Post([&] { store->Post([&] { ++second; }); });
    // Counts the sign-in and the outer post. The inner post is queued during the delivery and is
    // not counted, so the result is 2 and not 3.
    EXPECT_EQ(store->DeliverPending(), 2);
    EXPECT_TRUE(answered);
    EXPECT_EQ(second, 0);
    store->DeliverPending();
    EXPECT_EQ(second, 1);
}

TEST_F(GameServicesStoreTest, TheFrameLoopDeliversTheMainStoresAnswers) {
    // Makes this the store that the frame loop serves. The pointer is a plain one and the fixture
    // keeps the ownership.
    GameServicesStore::Use(store.get());
    Runtime rt;
    bool answered = false;
    store->signIn().Authenticate([&](GameServicesStatus) { answered = true; });
    EXPECT_FALSE(answered);
    // DeliverPending is not called here: running one frame has to bring the answer.
    rt.RunFrames(1);
    EXPECT_TRUE(answered);
    ASSERT_NE(rt.FindService<GameServicesFrame>(), nullptr);
    // Must come before the fixture destroys the store, or the main store would be left pointing at
    // a dead object.
    GameServicesStore::Use(nullptr);
}

// Authenticate signs in the remembered player without asking, and SignIn asks through the prompt.
// The test goes through nobody remembered, a cancelled prompt, a player remembered across
// sessions, and a player who signed out.
TEST_F(GameServicesStoreTest, SignInOutcomesAndTheRememberedPlayer) {
    GameServicesStatus status{};
    store->signIn().Authenticate([&](GameServicesStatus s) { status = s; });
    store->DeliverPending();
    EXPECT_EQ(status, GameServicesStatus::Canceled) << "nobody has signed in on this device yet";

    store->signIn().SetSignInPrompt([] { return GameServicesSignInAnswer{GameServicesStatus::Canceled, {}}; });
    store->signIn().SignIn([&](GameServicesStatus s) { status = s; });
    store->DeliverPending();
    EXPECT_EQ(status, GameServicesStatus::Canceled);
    EXPECT_FALSE(store->IsAuthenticated());

    SignInAs("p1", "Rider");
    Reopen();
    EXPECT_FALSE(store->IsAuthenticated()) << "a new session starts signed out";
    // The reopened store has no prompt set, so the player can come only from the file.
    store->signIn().Authenticate([&](GameServicesStatus s) { status = s; });
    store->DeliverPending();
    EXPECT_EQ(status, GameServicesStatus::Success);
    ASSERT_TRUE(store->signIn().CurrentPlayer());
    EXPECT_EQ(store->signIn().CurrentPlayer()->displayName, "Rider");

    // Nothing is delivered between this and the reopening: signing out writes its change at the
    // call and does not wait in the queue.
    store->signIn().SignOut();
    Reopen();
    store->signIn().Authenticate([&](GameServicesStatus s) { status = s; });
    store->DeliverPending();
    EXPECT_EQ(status, GameServicesStatus::Canceled) << "a player who signed out is not signed back in silently";
}

// Three players share a board, two of them with 300 points. The ranks expected are 1, 2, 2 for
// 500, 300, 300.
TEST_F(GameServicesStoreTest, LeaderboardsKeepEachPlayersBestAndRankIt) {
    SignInAs("p2", "Bea");
    Submit("board", 300);
    SignInAs("p1", "Al");
    Submit("board", 500);
    Submit("board", 200);  // worse: the 500 stays
    SignInAs("p3", "Cy");
    Submit("board", 300);

    LeaderboardScores all = Load("board");
    ASSERT_EQ(all.status, GameServicesStatus::Success);
    ASSERT_EQ(all.scores.size(), 3u);
    EXPECT_EQ(all.totalCount, 3);
    EXPECT_EQ(all.scores[0].userName, "Al");
    EXPECT_EQ(all.scores[0].value, 500);
    EXPECT_EQ(all.scores[1].rank, 2);
    EXPECT_EQ(all.scores[2].rank, 2) << "equal scores share a rank";
    EXPECT_EQ(all.scores[1].userId, "p2") << "the earlier of equal scores comes first";
    // The player's own score is that of whoever is signed in at the load, here p3, who signed in
    // last.
    ASSERT_TRUE(all.playerScore);
    EXPECT_EQ(all.playerScore->userId, "p3");

    // The start is a position in the list and not a rank. Position 2 with a count of 1 gives p2
    // alone, although p3 has rank 2 as well.
    LeaderboardScores page = Load("board", LeaderboardTimeSpan::AllTime, LeaderboardCollection::Public, 2, 1);
    ASSERT_EQ(page.scores.size(), 1u);
    EXPECT_EQ(page.scores[0].userId, "p2");
    // A board nobody has scored on gives an empty list.
    EXPECT_TRUE(Load("other").scores.empty());
}

TEST_F(GameServicesStoreTest, DailyAndWeeklyBestsStartOverInANewPeriod) {
    SignInAs("p1", "Al");
    Submit("board", 900);
    now += 86400;  // Wednesday: same week, new day
    // Each span keeps a best of its own: 100 is the best of the new day, while the 900 from the
    // day before still leads the week and all time.
    Submit("board", 100);
    EXPECT_EQ(Load("board", LeaderboardTimeSpan::Daily).scores.at(0).value, 100);
    EXPECT_EQ(Load("board", LeaderboardTimeSpan::Weekly).scores.at(0).value, 900);
    EXPECT_EQ(Load("board", LeaderboardTimeSpan::AllTime).scores.at(0).value, 900);
    // One day and then six more make seven since the first score, so it is Tuesday again in the
    // following week.
    now += 6 * 86400;  // the next week, with no score yet
    EXPECT_TRUE(Load("board", LeaderboardTimeSpan::Weekly).scores.empty());
    EXPECT_EQ(Load("board", LeaderboardTimeSpan::AllTime).scores.at(0).value, 900);
}

TEST_F(GameServicesStoreTest, FriendsBoardsAndCentredScores) {
    // Scores run from 100 for p1 to 500 for p5, and p5 is still signed in when the loop ends.
    for (int i = 1; i <= 5; ++i) {
        SignInAs("p" + std::to_string(i), "P" + std::to_string(i));
        Submit("board", i * 100);
    }
    // The friend is added to the signed-in player, p5. The friends board then holds p5 with 500
    // and p1 with 100, and leaves out the three between them.
    store->signIn().AddFriend({"p1", "P1"});
    LeaderboardScores friends = Load("board", LeaderboardTimeSpan::AllTime, LeaderboardCollection::Friends);
    ASSERT_EQ(friends.scores.size(), 2u) << "the player and the friend";
    EXPECT_EQ(friends.scores[0].userId, "p5");
    EXPECT_EQ(friends.scores[1].userId, "p1");

    SignInAs("p3", "P3");
    LeaderboardScores centred;
    // Three rows around p3's 300 take one neighbour on each side: 400 above and 200 below.
    store->leaderboards().LoadPlayerCenteredScores("board", LeaderboardTimeSpan::AllTime, 3,
                                    [&](LeaderboardScores s) { centred = std::move(s); });
    store->DeliverPending();
    ASSERT_EQ(centred.scores.size(), 3u);
    EXPECT_EQ(centred.scores[0].userId, "p4");
    EXPECT_EQ(centred.scores[1].userId, "p3");
    EXPECT_EQ(centred.scores[2].userId, "p2");
}

// Player names, board names and saved game names that contain quotes and SQL must come back letter
// for letter and change nothing else in the database.
TEST_F(GameServicesStoreTest, TextsFromOutsideAreOnlyEverData) {
    SignInAs("p1", "Robert'); DROP TABLE players;--");
    const std::string board = "b' OR '1'='1";
    Submit(board, 10);
    // A second board with a score of its own. If the quote in the first name widened the query,
    // this row would turn up too and the count would be 2.
    Submit("plain", 20);
    LeaderboardScores scores = Load(board);
    ASSERT_EQ(scores.scores.size(), 1u) << "the quote does not widen the query";
    EXPECT_EQ(scores.scores[0].userName, "Robert'); DROP TABLE players;--");
    SavedGameMetadata game = Open("x'); DELETE FROM saved_games;--");
    EXPECT_EQ(Commit(game, "data", 1), GameServicesStatus::Success);
    // Reading through a new store shows what the file holds: the saved game is still listed and
    // the player's name is unchanged.
    Reopen();
    store->signIn().Authenticate({});
    store->DeliverPending();
    EXPECT_EQ(store->savedGames().ListSavedGames().size(), 1u);
    EXPECT_EQ(store->signIn().CurrentPlayer()->displayName, "Robert'); DROP TABLE players;--");
}

TEST_F(GameServicesStoreTest, SavedGamesPersistWithTheirPlayedTime) {
    SignInAs("p1", "Al");
    SavedGameMetadata game = Open("Save");
    EXPECT_EQ(game.dataSize, 0) << "opening a new name makes an empty saved game";
    // The length is given because building the string from the literal alone would stop at the
    // zero byte: 5 letters, the zero and 9 more characters make 15. It also checks that the data
    // is stored by length.
    EXPECT_EQ(Commit(game, std::string("bytes\0with zero", 15), 42.5), GameServicesStatus::Success);
    EXPECT_EQ(Commit(game, "again", 1), GameServicesStatus::InternalError) << "a commit closes the saved game";

    Reopen();
    // Metadata from the earlier session. It still names the saved game but does not count as open
    // in the new store, so signing in is not enough to read it.
    SavedGameMetadata before = game;
    EXPECT_EQ(Read(before), "<none>") << "not signed in";
    store->signIn().Authenticate({});
    store->DeliverPending();
    EXPECT_EQ(Read(before), "<none>") << "not opened in this session";
    SavedGameMetadata reopened = Open("Save");
    EXPECT_DOUBLE_EQ(reopened.totalPlayedSeconds, 42.5);
    // The refused second commit left no trace: the data is still that of the first.
    EXPECT_EQ(Read(reopened), std::string("bytes\0with zero", 15));
    // Signing out closes what the session had open, even for the same player back again.
    store->signIn().SignOut();
    SignInAs("p1", "Al");
    EXPECT_EQ(Read(reopened), "<none>") << "opened before the sign-out";
    EXPECT_EQ(Commit(reopened, "late", 2), GameServicesStatus::InternalError);
    // Opened once more, so that the delete below is given metadata that is valid in this session.
    reopened = Open("Save");

    store->savedGames().Delete(reopened);
    store->DeliverPending();
    EXPECT_TRUE(store->savedGames().ListSavedGames().empty());
}

// The game's own copy has 10 seconds played. By longest playtime a rival with 20 wins and one with
// 5 loses. Keeping the original ignores the 20, and the most recent save wins with just 5.
TEST_F(GameServicesStoreTest, AnOpenSettlesTwoCopiesByTheStrategy) {
    SignInAs("p1", "Al");
    struct Case {
        SavedGameConflictStrategy strategy;
        double otherPlayed;
        const char* winner;
    } cases[] = {
        {SavedGameConflictStrategy::UseLongestPlaytime, 20, "other"},
        {SavedGameConflictStrategy::UseLongestPlaytime, 5, "mine"},
        {SavedGameConflictStrategy::UseOriginal, 20, "mine"},
        {SavedGameConflictStrategy::UseMostRecentlySaved, 5, "other"},
    };
    for (const Case& c : cases) {
        // The rounds share one name. The round before has left a single copy, so this open has
        // nothing to settle, and the commit resets the data to "mine".
        SavedGameMetadata game = Open("Save");
        ASSERT_EQ(Commit(game, "mine", 10), GameServicesStatus::Success);
        // The rival copy must be later than the commit, or the most-recent strategy would have
        // nothing to tell them apart by.
        now += 60;
        ASSERT_TRUE(store->savedGames().AddConflictingCopy("Save", "other", c.otherPlayed));
        SavedGameMetadata settled = Open("Save", c.strategy);
        EXPECT_EQ(Read(settled), c.winner) << "other played " << c.otherPlayed;
        // A second open finds one copy left and has to give the same data.
        SavedGameMetadata again = Open("Save", c.strategy);
        EXPECT_EQ(Read(again), c.winner) << "the loser is gone";
    }
}

TEST_F(GameServicesStoreTest, AchievementProgressKeepsTheHighestAndCompletesAtAHundred) {
    // Defining the achievements needs no player, but reporting progress does.
    ASSERT_TRUE(store->achievements().DefineAchievements({{"spins", "Spinner", ""}, {"runs", "Runner", ""}}));
    bool ok = true;
    store->achievements().ReportProgress("spins", 10, [&](bool r) { ok = r; });
    store->DeliverPending();
    EXPECT_FALSE(ok) << "nobody signed in";

    SignInAs("p1", "Al");
    // After 40, a report of 20 is ignored. The 150 is held at 100 and completes the achievement.
    std::vector<std::pair<std::string, double>> reports = {{"spins", 40}, {"spins", 20}, {"runs", 150}};
    for (auto& [id, pct] : reports) store->achievements().ReportProgress(id, pct);
    store->achievements().ReportProgress("unknown", 50, [&](bool r) { ok = r; });
    store->DeliverPending();
    EXPECT_FALSE(ok) << "an achievement the game does not have is refused";

    std::vector<AchievementState> list;
    store->achievements().LoadAchievements([&](GameServicesStatus, std::vector<AchievementState> l) { list = std::move(l); });
    store->DeliverPending();
    ASSERT_EQ(list.size(), 2u);
    // "runs" comes first although "spins" was defined first, so the list does not follow the order
    // of definition.
    EXPECT_EQ(list[0].id, "runs");
    EXPECT_TRUE(list[0].completed);
    EXPECT_DOUBLE_EQ(list[0].percentCompleted, 100);
    EXPECT_DOUBLE_EQ(list[1].percentCompleted, 40);
    EXPECT_FALSE(list[1].completed);
    // "runs" is left out of this call but is not removed: "spins" is still the second entry in the
    // check below.
    ASSERT_TRUE(store->achievements().DefineAchievements({{"spins", "Spinner (renamed)", "d"}}));
    EXPECT_DOUBLE_EQ(store->achievements().ListAchievements()[1].percentCompleted, 40) << "redefining keeps progress";
}

// Rows of a table as another program reading the file sees them: only what was committed.
int64_t RowsOnDisk(const std::string& path, const std::string& table) {
    sqlite3* db = nullptr;
    // Minus one means the file could not be opened or the table not read, which is different from
    // a table with no rows.
    int64_t rows = -1;
    // A connection of its own, separate from the store's, so writes inside an open transaction are
    // not visible to it. Read-only also means a missing file is not created.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* q = nullptr;
        // A table name cannot be a bound parameter in SQL, so it is joined into the text. Callers
        // pass fixed names.
        if (sqlite3_prepare_v2(db, ("SELECT COUNT(*) FROM " + table).c_str(), -1, &q, nullptr) == SQLITE_OK &&
            sqlite3_step(q) == SQLITE_ROW)
            rows = sqlite3_column_int64(q, 0);
        // The statement goes before the connection, because sqlite3_close refuses to close while a
        // statement is unfinished. A null statement does no harm.
        sqlite3_finalize(q);
    }
    // Also needed when the open failed, since SQLite usually hands back a handle even then.
    // Closing null does nothing.
    sqlite3_close(db);
    return rows;
}

TEST_F(GameServicesStoreTest, OneFramesWritesLandInOneCommitAndAFailedOneIsUndoneAlone) {
    ASSERT_TRUE(store->achievements().DefineAchievements({{"spins", "Spinner", ""}, {"runs", "Runner", ""}}));
    SignInAs("p1", "Al");
    // The definitions and the sign-in may have committed already, so the test counts from here.
    const long before = store->commits();
    int refused = 0, kept = 0;
    // Adds to one tally or the other, so an answer that never came would leave the sum short of
    // three.
    auto count = [&](bool ok) { ++(ok ? kept : refused); };
    store->achievements().ReportProgress("spins", 40, count);
    // Sits between two good reports on purpose: undoing it must touch neither the one before nor
    // the one after.
    store->achievements().ReportProgress("unknown", 50, count);  // refused: its savepoint alone goes
    store->achievements().ReportProgress("runs", 100, count);
    for (int i = 1; i <= 5; ++i) store->leaderboards().SubmitScore("board" + std::to_string(i), 100 * i);
    EXPECT_EQ(RowsOnDisk(Path(), "leaderboard_scores"), 0) << "nothing lands before the delivery";
    // Three progress reports and five scores. A refused request still counts as delivered.
    EXPECT_EQ(store->DeliverPending(), 8);
    EXPECT_EQ(store->commits() - before, 1) << "eight writes in one frame make one commit";
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(RowsOnDisk(Path(), "achievement_progress"), 2);
    EXPECT_EQ(RowsOnDisk(Path(), "leaderboard_scores"), 5 * 3) << "five boards, three spans each";
    EXPECT_EQ(store->DeliverPending(), 0);
    EXPECT_EQ(store->commits() - before, 1) << "a frame with nothing to deliver commits nothing";

    // A saved game among them rides in the same commit.
    SavedGameMetadata game = Open("slot");
    // Read after the open above, which had its own delivery, so just the next one is measured.
    const long withGame = store->commits();
    SavedGameMetadataUpdate update;
    update.totalPlayedSeconds = 5;
    GameServicesStatus committed = GameServicesStatus::NotFound;
    // An unusual text, so that finding it among the raw bytes of the file can only mean the saved
    // game itself.
    const std::string payload = "progress-of-slot-7d41";
    store->savedGames().CommitUpdate(game, update, payload, [&](GameServicesStatus s, SavedGameMetadata) { committed = s; });
    store->leaderboards().SubmitScore("board9", 900);
    store->DeliverPending();
    EXPECT_EQ(committed, GameServicesStatus::Success);
    EXPECT_EQ(store->commits() - withGame, 1);
    // The save is on disk when the delivery ends: through the log into the file itself, not
    // only in the log that a power cut may lose.
    std::ifstream file(Path(), std::ios::binary);
    // The extra brackets round the first iterator stop the line from being read as the declaration
    // of a function.
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find(payload), std::string::npos) << "the saved game was not synced at its delivery";
    // The commit closed the saved game, so it is opened again before the read.
    EXPECT_EQ(Read(Open("slot")), payload);
}

// One DeliverPending leaves requests made by its own answers for the next call. At quit there is
// no next frame, so Flush goes on until the queue is empty or it gives up.
TEST_F(GameServicesStoreTest, AFlushAtQuitLandsEverythingStillQueued) {
    ASSERT_TRUE(store->achievements().DefineAchievements({{"spins", "Spinner", ""}}));
    SignInAs("p1", "Al");
    bool followUp = false;
    store->achievements().ReportProgress("spins", 30);
    // An answer that asks for more: the flush delivers that too.
    store->leaderboards().SubmitScore("board", 10, [&](GameServicesStatus) {
        store->leaderboards().SubmitScore("other", 20, [&](GameServicesStatus s) { followUp = s == GameServicesStatus::Success; });
    });
    // The progress report, the first score and the score its answer asked for make three.
    EXPECT_EQ(store->Flush(), 3);
    EXPECT_TRUE(followUp);
    EXPECT_EQ(store->pendingCount(), 0u);
    store.reset();  // the game quits
    EXPECT_EQ(RowsOnDisk(Path(), "achievement_progress"), 1);
    // Two boards with a row for each of the daily, weekly and all-time spans.
    EXPECT_EQ(RowsOnDisk(Path(), "leaderboard_scores"), 2 * 3);

    // A request that queues itself forever does not hold the quit up.
    Reopen();
    // Each run posts the function again, so the queue holds one entry after every delivery and
    // never empties.
    std::function<void()> again = [&] { store->Post(again); };
    store->Post(again);
    LogCapture log;
    EXPECT_GT(store->Flush(), 0);
    // Flush stops after a limited amount of work. The last post stays in the queue and is reported
    // in a warning, not dropped in silence.
    EXPECT_EQ(store->pendingCount(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "still queued"));
}

TEST_F(GameServicesStoreTest, AFailedWriteIsReportedInSQLitesOwnWords) {
    SignInAs("p1", "Ann");
    // Another program holding the same file refuses some writes with a reason of its own.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Path().c_str(), &other), SQLITE_OK);
    // Triggers are stored in the database file, so they also act on the store's connection.
    // RAISE(ABORT) fails the statement and makes the given text SQLite's error message, which the
    // store should pass on unchanged.
    const char* triggers =
        "CREATE TRIGGER no_friends BEFORE INSERT ON friends BEGIN SELECT RAISE(ABORT, 'friends are frozen'); END;"
        "CREATE TRIGGER no_scores BEFORE INSERT ON leaderboard_scores BEGIN SELECT RAISE(ABORT, 'scores are frozen'); END;"
        "CREATE TRIGGER no_sign_out BEFORE UPDATE ON players BEGIN SELECT RAISE(ABORT, 'players are frozen'); END;";
    ASSERT_EQ(sqlite3_exec(other, triggers, nullptr, nullptr, nullptr), SQLITE_OK);
    // Closed before the cases run, so a refusal comes from a trigger and not from a lock held by
    // this connection.
    sqlite3_close(other);

    struct Case {
        const char* what;
        std::function<void()> act;
        const char* reason;
    };
    // The three ways a write can run are covered, because the reason can get lost in different
    // places: a transaction still has to be rolled back after the failure, and a single statement
    // does not.
    const Case cases[] = {
        {"a friend (two statements in a transaction)", [&] { store->signIn().AddFriend({"p2", "Bo"}); }, "friends are frozen"},
        {"a score (a transaction)", [&] { Submit("board", 10); }, "scores are frozen"},
        {"a sign-out (one statement)", [&] { store->signIn().SignOut(); }, "players are frozen"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // Only the score goes through a delivery, inside Submit. The friend and the sign-out write
        // at the call.
        c.act();
        EXPECT_EQ(store->lastError(), c.reason) << c.what;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.reason)) << c.what;
        // "not an error" is SQLite's message for success. It would appear if the reason were read
        // after a later call, such as the rollback, had already replaced it.
        EXPECT_FALSE(log.Contains(LogLevel::Warning, "not an error")) << c.what;
    }
}

TEST_F(GameServicesStoreTest, AStoreThatCannotOpenAnswersWithErrors) {
    // SQLite creates a missing file but not missing folders, so this path cannot be opened.
    GameServicesStore broken((folder / "missing" / "deeper" / "x.sqlite3").string());
    EXPECT_FALSE(broken.isOpen());
    GameServicesStatus status{};
    // The request is still queued and answered on delivery, so a caller waiting for its callback
    // is not left hanging.
    broken.signIn().SignIn([&](GameServicesStatus s) { status = s; });
    broken.DeliverPending();
    EXPECT_EQ(status, GameServicesStatus::InternalError);
    EXPECT_FALSE(broken.IsAuthenticated());
}

}  // namespace

// What stands where the store belongs and is no database (a folder, a pipe, a link to nothing,
// garbage, zeros): it is kept aside and a new store opens and keeps what it is given.
TEST_F(GameServicesStoreTest, WhatIsNoDatabaseIsKeptAsideAndANewStoreBegins) {
    namespace fs = std::filesystem;
    // One kind of obstacle: make puts it at the path where the store expects its database.
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        bool asLink;  // the link itself is what goes aside
    };
    // Some of these cannot be opened as a file at all. The garbage and the zeros can, and show
    // themselves as no database only when their content is read.
    const Case cases[] = {
        {"a folder", [](const std::string& p) { fs::create_directories(fs::path(p) / "inside"); }, false},
        {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, false},
        {"a link to nothing", [](const std::string& p) { fs::create_symlink("gone/nowhere.sqlite3", p); }, true},
        {"garbage", [](const std::string& p) { std::ofstream(p, std::ios::binary) << std::string(5000, '\x7f'); }, false},
        {"zeros", [](const std::string& p) { std::ofstream(p, std::ios::binary) << std::string(8192, '\0'); }, false},
    };
    for (const Case& c : cases) {
        // The store is closed and the folder emptied for each case, so nothing set aside earlier
        // remains and the number at the end of the name is 1 again.
        store.reset();
        fs::remove_all(folder);
        fs::create_directories(folder);
        c.make(Path());
        LogCapture log;
        Reopen();
        ASSERT_TRUE(store->isOpen()) << c.what << ": " << store->lastError();
        const fs::path aside = Path() + ".unusable-1";
        // symlink_status looks at the link itself. A check that followed the link to nothing would
        // report that it does not exist.
        EXPECT_TRUE(fs::exists(fs::symlink_status(aside))) << c.what << " was not kept";
        EXPECT_EQ(fs::is_symlink(aside), c.asLink) << c.what;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, aside.string())) << c.what;
        // Signing in, reopening and signing in silently shows that the replacement is a working
        // database: the second opening accepts it and the player is still remembered.
        SignInAs("p1", "Rider");
        Reopen();
        GameServicesStatus status{};
        store->signIn().Authenticate([&](GameServicesStatus s) { status = s; });
        store->DeliverPending();
        EXPECT_EQ(status, GameServicesStatus::Success) << c.what << ": the new store does not keep the player";
    }
}
