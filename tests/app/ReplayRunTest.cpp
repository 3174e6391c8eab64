// Replays from the command line: a scripted run written with --save-replay plays back to the
// same report, --verify-replay agrees with the run's stored result across levels and scripts
// and catches a run that went another way, the best runs kept at a finish verify too, and a
// replay from a changed level, another game version or a damaged file is refused with a message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/GameApp.h"
#include "app/LaunchOptions.h"
#include "engine/core/Engine.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/ContentFolder.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/PreferenceStore.h"
#include "game/replay/ReplayControls.h"
#include "game/replay/ReplayPlayer.h"
#include "game/replay/ReplayRecorder.h"
#include "game/riding/bikeState.h"
#include "game/scenes/DirectLevel.h"
#include "game/scenes/GameScenes.h"
#include "game/replay/ReplayFile.h"
#include "game/savedata/GameData.h"
#include "tests/TestFolder.h"

namespace dirtline {
namespace {

namespace fs = std::filesystem;

// Records rides through RunGame and feeds the replay files back to it, either to be played or to
// be verified, comparing exit codes, messages and reports. Ride has to come first, since it writes
// the file that Verify or a playing run then opens; some tests load that file, alter it and save
// it under another name in between. The runs share one process, so global state such as
// GameData::Main(), the preference store and the content root is reset or put back by hand around
// them.
struct ReplayRun : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = FreshTestFolder("replayrun");
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    std::string Write(const std::string& name, const std::string& text) const {
        std::ofstream(Path(name)) << text;
        return Path(name);
    }
    // A headless ride of a level from a script, its replay written at the end.
    int Ride(const std::string& level, const std::string& script, double seconds, const std::string& replay,
             const std::string& report = {}, const std::string& data = "data") {
        LaunchOptions o;
        o.headless = true;
        o.dataDir = Path(data);
        o.level = level;
        // The script is named after the replay, for example run.replay.txt, so rides with
        // different replay names keep separate scripts.
        o.inputFile = Write(replay + ".txt", script);
        o.seconds = seconds;
        o.saveReplayFile = Path(replay);
        // An empty name has to stay empty: Path("") would give the test folder itself as the
        // report file.
        o.reportFile = report.empty() ? std::string() : Path(report);
        GameData::Main() = GameData{};  // the store of a game started afresh on this data folder
        return RunGame(o);
    }
    // Takes a full path, unlike Ride and Read, which take names inside the test folder. The tests
    // expect 0 for a reproduced run and 1 for one that differs or is refused.
    int Verify(const std::string& file) {
        LaunchOptions o;
        o.verifyReplayFile = file;
        return RunGame(o);
    }
    // A file that can't be read comes back as an empty string, so callers have to check for that
    // themselves.
    std::string Read(const std::string& name) const { return engine::FileIO::ReadWholeFile(Path(name)).value_or(""); }
};

TEST_F(ReplayRun, AScriptedRideReplayedFromItsFileGivesTheSameReportByteForByte) {
    const std::string script = "0.1 press Pump\n3.0 release Pump\n3.4 press Pump\n5.0 tilt 0.3\n5.6 tilt 0\n";
    ASSERT_EQ(Ride("starter_1", script, 30.0, "run.replay", "ridden.json"), 0);
    LaunchOptions o;
    // No level, script or length is set here, so the run has to get them from the replay file.
    o.headless = true;
    o.replayFile = Path("run.replay");
    o.reportFile = Path("replayed.json");
    ASSERT_EQ(RunGame(o), 0);
    const std::string ridden = Read("ridden.json"), replayed = Read("replayed.json");
    // Two missing reports would both read as empty and compare equal, so this has to hold before
    // the comparison means anything.
    ASSERT_FALSE(ridden.empty());
    EXPECT_NE(ridden.find("\"takeoff\""), std::string::npos) << "the ride gets somewhere";
    EXPECT_EQ(replayed, ridden);
}

TEST_F(ReplayRun, VerifyAgreesOnTwentyScriptedRunsOverFiveLevels) {
    const char* levels[] = {"starter_1", "training_wheels_1", "pump_bump_1", "dune_1", "tipped_1"};
    // The last script holds the pump from 0.1 s to 3.0 s across the restart at 2.5 s, so a replay
    // is also checked with a button held down while the level restarts.
    const char* scripts[] = {
        "0.1 press Pump\n",
        "0.1 press Pump\n1.5 release Pump\n1.9 press Pump\n4.0 tilt -0.3\n4.5 tilt 0.2\n5.5 tilt 0\n",
        "0.2 press Pump\n2.0 tilt 0.6\n2.3 tilt 0\n3.0 release Pump\n3.1 press Pump\n",
        "0.1 press Pump\n2.5 press Restart\n2.6 release Restart\n3.0 release Pump\n3.2 press Pump\n",
    };
    for (const char* level : levels)
        for (int s = 0; s < 4; ++s) {
            const std::string name = std::string(level) + "-" + std::to_string(s) + ".replay";
            // The four rides of a level share a data folder, for example data-dune_1, so the later
            // ones start on what the earlier ones saved. A failed ride ends the whole test, while
            // a failed verify lets the other pairs go on.
            ASSERT_EQ(Ride(level, scripts[s], 14.0, name, {}, "data-" + std::string(level)), 0) << name;
            EXPECT_EQ(Verify(Path(name)), 0) << name;
        }
}

TEST_F(ReplayRun, AVerifyOfARunThatWentAnotherWayFails) {
    ASSERT_EQ(Ride("starter_1", "0.1 press Pump\n2.0 release Pump\n", 6.0, "run.replay"), 0);
    std::string error;
    auto replay = ReplayFile::Load(Path("run.replay"), error);
    ASSERT_TRUE(replay) << error;
    // The same run with the pump never let go rides somewhere else.
    for (auto& frame : replay->frames)
        for (auto& e : frame.events)
            if (e.kind == engine::InputEventKind::Release) e.name = "NoSuchButton";
    // The events are renamed, not removed, and the stored result is still that of the original
    // ride. Saving encodes the file anew, so it loads as a sound replay and fails only when the
    // ride is compared.
    ASSERT_TRUE(ReplayFile::Save(Path("other.replay"), *replay, error)) << error;
    testing::internal::CaptureStdout();
    // A refused replay also returns 1, so the text on stdout is what shows that the run was played
    // and came out different.
    EXPECT_EQ(Verify(Path("other.replay")), 1);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("replay NOT reproduced"), std::string::npos) << said;
}

// A rider that pumps whenever slower than 12 m/s takes the test track to its finish; the game
// keeps that run as the track's best score and best time, and both verify.
TEST_F(ReplayRun, TheBestsKeptAtAFinishVerify) {
    engine::Application::persistentDataPath = Path("data");
    fs::create_directories(Path("data"));
    // Declared outside the block below so that it outlives the runtime; PlayerPrefs is given only
    // its address, which is cleared again before this object goes away.
    engine::PreferenceStore prefs(Path("data/prefs.json"));
    engine::PlayerPrefs::Use(&prefs);
    GameData::Main() = GameData{};
    {
        engine::Runtime rt;
        RegisterGameScenes(rt);
        ReplayControls::Install(rt);
        PrepareDirectLevel(rt, "test_track");
        ASSERT_TRUE(rt.LoadSceneNow("test_track"));
        auto& input = rt.Service<engine::InputSystem>();
        engine::GameObject* player = rt.Find("2. Player");
        auto* bike = player->GetComponent<bikeState>();
        auto* body = player->GetComponent<engine::Rigidbody>();
        bool pumping = false;
        int after = 0;
        // Gives up after 5400 frames, which is 90 s, or at a crash. After the finish it runs on
        // for kSettleFrames + 5 frames, since stopping at the line would cut the recorder's
        // settling time short.
        for (int f = 0; f < 60 * 90 && after < ReplayRecorder::kSettleFrames + 5 && !bike->hasCrashed; ++f) {
            // A rider who has not set off yet pumps whatever the speed; otherwise the bike would
            // never start.
            const bool want = body->velocity.x < 12.0f || !bike->isActive;
            // Sends an event only when the wish changes: going from 11.9 to 12.1 m/s injects one
            // Release, and nothing more until the speed drops below 12 again.
            if (want != pumping) input.Inject(want ? engine::InputEvent::Press("Pump") : engine::InputEvent::Release("Pump"));
            pumping = want;
            DriveFrame(rt, 1.0 / 60.0);
            if (bike->hasFinishedLevel) ++after;
        }
        ASSERT_TRUE(bike->hasFinishedLevel) << "the paced rider reaches the finish";
        rt.Shutdown();
    }
    // Has to come before the verifying runs below, so that they don't work on this test's store.
    engine::PlayerPrefs::Use(nullptr);
    for (const char* which : {"test_track.best-score.replay", "test_track.best-time.replay"}) {
        const std::string best = Path("data/replays/") + which;
        std::string error;
        auto replay = ReplayFile::Load(best, error);
        ASSERT_TRUE(replay) << error;
        EXPECT_TRUE(replay->result.finished);
        EXPECT_GT(replay->result.time, 5.0);
        EXPECT_EQ(Verify(best), 0) << best;
    }
}

TEST_F(ReplayRun, AReplayOfAChangedLevelAnotherVersionOrDamagedBytesIsRefused) {
    ASSERT_EQ(Ride("starter_1", "0.1 press Pump\n", 4.0, "run.replay"), 0);
    std::string error;
    auto replay = ReplayFile::Load(Path("run.replay"), error);
    ASSERT_TRUE(replay) << error;

    // The same game on a content folder whose copy of the level has been edited.
    const fs::path content = dir / "content";
    fs::copy(std::string(DIRTLINE_SOURCE_DIR) + "/content", content, fs::copy_options::recursive);
    // A trailing newline leaves the parsed JSON the same, so even an edit that changes nothing in
    // the level is enough for a refusal.
    std::ofstream(content / "levels" / "1_starter.json", std::ios::app) << "\n";
    testing::internal::CaptureStderr();
    LaunchOptions o;
    o.verifyReplayFile = Path("run.replay");
    o.contentDir = content.string();
    // Kept because the run with contentDir moves the root for the whole process; without putting
    // it back, the later runs would look at the edited copy.
    const std::string contentRoot = engine::ContentFolder::Root();
    EXPECT_EQ(RunGame(o), 1);
    engine::ContentFolder::SetRoot(contentRoot);
    const std::string changed = testing::internal::GetCapturedStderr();
    EXPECT_NE(changed.find("has changed since this run was recorded"), std::string::npos) << changed;

    Replay older = *replay;
    // Only the version differs from the replay that was recorded, so the refusal can't come from
    // the level or the events.
    older.gameVersion = "0.1.0";
    ASSERT_TRUE(ReplayFile::Save(Path("older.replay"), older, error)) << error;
    testing::internal::CaptureStderr();
    EXPECT_EQ(Verify(Path("older.replay")), 1);
    const std::string version = testing::internal::GetCapturedStderr();
    EXPECT_NE(version.find("recorded with dirtline 0.1.0"), std::string::npos) << version;

    std::string bytes = ReplayFile::Encode(*replay);
    // XOR with a value other than zero always changes the byte, whatever it held before.
    bytes[bytes.size() / 2] ^= 0x5a;
    Write("damaged.replay", bytes);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Verify(Path("damaged.replay")), 1);
    LaunchOptions play;
    play.headless = true;
    play.replayFile = Path("damaged.replay");
    // The same damaged file gives 2 when it is to be played and 1 when it is to be verified. The
    // capture spans both runs, so the message is looked for in their joint output.
    EXPECT_EQ(RunGame(play), 2);
    const std::string damaged = testing::internal::GetCapturedStderr();
    EXPECT_NE(damaged.find("damaged.replay: damaged"), std::string::npos) << damaged;
}

}  // namespace
}  // namespace dirtline
