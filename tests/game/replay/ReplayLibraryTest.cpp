// Which finished runs are kept as a level's bests, and where replays live.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "game/replay/ReplayLibrary.h"

namespace dirtline {
namespace {

// Compares finished and unfinished results with a kept best, by score and by time, and checks the
// paths that replays get. Kept builds the stored side of a comparison and drops the given time
// when the run is unfinished.
Replay Kept(bool finished, double time, int score) {
    Replay r;
    r.result = {finished, finished ? time : 0.0, score, 0, 0.0f};
    return r;
}

TEST(ReplayLibrary, AFinishBeatsNoBestAnUnfinishedOneAndOnlyAStrictlyBetterOne) {
    const struct {
        RunResult run;
        std::optional<Replay> kept;
        bool onScore, onTime;
    } cases[] = {
        {{true, 20.0, 500, 0, 0.0f}, std::nullopt, true, true},
        {{false, 0.0, 900, 0, 0.0f}, std::nullopt, false, false},  // no finish, no best
        {{true, 20.0, 500, 0, 0.0f}, Kept(false, 0.0, 900), true, true},
        {{true, 20.0, 500, 0, 0.0f}, Kept(true, 20.0, 500), false, false},  // a tie keeps the old run
        {{true, 19.5, 400, 0, 0.0f}, Kept(true, 20.0, 500), false, true},
        {{true, 25.0, 800, 0, 0.0f}, Kept(true, 20.0, 500), true, false},
    };
    // The two bests are judged apart: 400 points in 19.5 s against 500 in 20 s takes the time but
    // not the score.
    for (const auto& c : cases) {
        EXPECT_EQ(ReplayLibrary::BeatsOnScore(c.run, c.kept), c.onScore) << c.run.score << " " << c.run.time;
        EXPECT_EQ(ReplayLibrary::BeatsOnTime(c.run, c.kept), c.onTime) << c.run.score << " " << c.run.time;
    }
}

TEST(ReplayLibrary, FilesAreNamedByLevelInTheDataFoldersReplays) {
    // This folder is static and shared by the whole test program, so it is cleared again at the
    // end.
    engine::Application::persistentDataPath = "/data";
    EXPECT_EQ(ReplayLibrary::BestScorePath("starter_1"), "/data/replays/starter_1.best-score.replay");
    EXPECT_EQ(ReplayLibrary::BestTimePath("test_track"), "/data/replays/test_track.best-time.replay");
    const std::string saved = ReplayLibrary::SavedRunPath("starter_1", 0);
    // Second zero falls in 1969 or 1970 depending on the time zone, so only the first two digits
    // of the year are checked.
    EXPECT_EQ(saved.rfind("/data/replays/saved-starter_1-19", 0), 0u) << saved;
    engine::Application::persistentDataPath.clear();
}

}  // namespace
}  // namespace dirtline
