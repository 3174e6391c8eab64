// Saving and loading through the cloud copy: which copy wins, and what each step reports.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "SaveDataFixture.h"
#include "game/savedata/SaveFileFormat.h"

namespace dirtline::testing {
namespace {

// Answers at once, as a device-only cloud would.
class FakeCloud : public GameDataCloud {
public:
    // The tests expect the number of completed challenges here, not a time in seconds. Starting at
    // -1, which is no valid count, it cannot match an expected total unless SetTotalPlayTime was
    // called.
    float playTime = -1.0f;
    // SaveData and LoadGameData both write savedName, so it holds the name used by the latest call
    // of either kind.
    std::string savedName, savedBytes;
    int saves = 0, loads = 0;
    bool saveResult = true;
    // No value means the cloud has no copy. SaveData leaves this alone, so a save made during a
    // load cannot change what a later load is offered.
    std::optional<std::string> stored;

    void SetTotalPlayTime(float seconds) override { playTime = seconds; }
    void SaveData(const std::string& name, const std::string& bytes, std::function<void(bool)> done) override {
        ++saves;
        savedName = name;
        savedBytes = bytes;
        // The callback runs before SaveData returns, so a test can check the outcome right after
        // GameData::Save without waiting.
        done(saveResult);
    }
    void LoadGameData(const std::string& name, std::function<void(std::optional<std::string>)> done) override {
        ++loads;
        savedName = name;
        done(stored);
    }
};

// Builds a save document whose marker key tells which copy ended up in the store, even when both
// totals are equal. StoreWithProgress(4, "local") gives an IntValues object holding TotalProgress
// 4 and local 1.
std::string StoreWithProgress(int total, const std::string& marker) {
    return nlohmann::json({{"IntValues", {{"TotalProgress", total}, {marker, 1}}}}).dump();
}

struct CloudCopyTest : SaveDataFixture {
    FakeCloud cloud;
    void SetUp() override {
        SaveDataFixture::SetUp();
        MarkTransferred();
        // GameData keeps only a pointer to this member. Googletest builds a new fixture for each
        // test, so the counters and the stored copy start fresh every time.
        GameData::cloud = &cloud;
    }
};

TEST_F(CloudCopyTest, SaveWritesTheFileThenHandsTheSameBytesToTheCloud) {
    // The recount both writes TotalProgress into the store and returns it. The 37 must come back
    // below as the play time, which shows that Save runs the recount before it tells the cloud.
    GameData::countCompletedChallenges = [] {
        GameData::Main().SetInt("TotalProgress", 37);
        return 37;
    };
    GameData::Main().SetInt("Tutorial 1", 1);
    std::vector<bool> reports;
    // The file write succeeds here, so a reported false can only have come from the cloud.
    cloud.saveResult = false;
    GameData::Save([&](bool ok) { reports.push_back(ok); });
    EXPECT_EQ(reports, std::vector<bool>{false}) << "the cloud's answer is passed on";
    EXPECT_EQ(cloud.savedName, "Save");
    EXPECT_EQ(cloud.savedBytes, ReadSaveFile());
    EXPECT_FLOAT_EQ(cloud.playTime, 37.0f);
}

TEST_F(CloudCopyTest, AFailedLocalWriteNeverReachesTheCloud) {
    // A directory occupying the next temporary path makes the device write fail while the save
    // path itself stays untouched.
    std::filesystem::create_directory(engine::FileIO::NextTemporaryPath(SavePath()));
    int calls = 0;
    GameData::Save([&](bool ok) {
        ++calls;
        EXPECT_FALSE(ok);
    });
    // The check inside the callback proves nothing if the callback is never run, so the calls are
    // counted as well.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(cloud.saves, 0);
}

TEST_F(CloudCopyTest, TheCopyWithMoreCompletedChallengesWins) {
    struct Case {
        int local, remote;
        bool cloudWins;
    };
    // The cloud needs a strictly higher total: 120 beats 119, but 119 against 119 keeps the device
    // copy, and so does 0 against 0.
    for (Case c : {Case{119, 120, true}, Case{119, 119, false}, Case{120, 119, false}, Case{0, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.local) + " against " + std::to_string(c.remote));
        // The file is written anew each round because the previous winner is on disk: after the
        // first case it holds the remote copy with 120.
        WriteSaveFile(StoreWithProgress(c.local, "local"));
        cloud.stored = StoreWithProgress(c.remote, "remote");
        GameData::Main() = GameData{};
        bool done = false;
        GameData::Load([&] { done = true; });
        EXPECT_TRUE(done);
        // The total reported is the device's own, even when the cloud copy goes on to win: 119 in
        // the first case, not 120.
        EXPECT_FLOAT_EQ(cloud.playTime, static_cast<float>(c.local));
        const char* winner = c.cloudWins ? "remote" : "local";
        EXPECT_EQ(GameData::Main().IntValues.count(winner), 1u);
        // Emptying the store makes the next check depend on the file alone, not on what Load left
        // in memory.
        GameData::Main() = GameData{};
        ASSERT_TRUE(GameData::TryLoadLocalData());
        EXPECT_EQ(GameData::Main().IntValues.count(winner), 1u) << "the winner is on disk";
    }
}

TEST_F(CloudCopyTest, AbsentOrUnreadableCloudCopiesChangeNothing) {
    // The answers run from no copy and empty text through broken JSON to totals that are
    // fractional, beyond double range or 400 digits long, and end with 100000 unclosed brackets.
    // None may replace the device's 10 or bring the load down.
    for (std::optional<std::string> answer : {std::optional<std::string>{}, std::optional<std::string>{""},
                                              std::optional<std::string>{"{broken"},
                                              std::optional<std::string>{"{\"IntValues\": {\"TotalProgress\": 1.5}}"},
                                              std::optional<std::string>{"{\"IntValues\": {\"TotalProgress\": 1e999}}"},
                                              std::optional<std::string>{"{\"IntValues\": {\"TotalProgress\": " +
                                                                         std::string(400, '9') + "}}"},
                                              std::optional<std::string>{std::string(100000, '[')}}) {
        WriteSaveFile(StoreWithProgress(10, "local"));
        cloud.stored = answer;
        GameData::Main() = GameData{};
        GameData::Load();
        EXPECT_EQ(GameData::Main().IntValues.count("local"), 1u);
    }
}

// With no readable device copy, the cloud is the only backup left: it is still offered.
TEST_F(CloudCopyTest, AnUnreadableLocalFileStillLetsTheCloudCopyIn) {
    // The text stops before its closing braces, so it does not parse and its total of 3 cannot be
    // compared with the cloud's 200.
    WriteSaveFile("{\"IntValues\": {\"TotalProgress\": 3");
    cloud.stored = StoreWithProgress(200, "remote");
    GameData::Load();
    EXPECT_EQ(cloud.loads, 1);
    EXPECT_EQ(GameData::Main().GetInt("TotalProgress", 0), 200);
    EXPECT_TRUE(engine::FileIO::Exists(SavePath() + ".unreadable-1"));
    // The bad file has been moved aside, so this reload succeeds only if Load also wrote the
    // winning cloud copy to the save path.
    GameData::Main() = GameData{};
    ASSERT_TRUE(GameData::TryLoadLocalData());
    EXPECT_EQ(GameData::Main().IntValues.count("remote"), 1u);
}

// After the transfer from an older version the stored total is stale; the recount decides.
// The cloud copy wins, but the device's store it replaces is kept beside the file.
TEST_F(CloudCopyTest, AWinningCloudCopyKeepsTheReplacedDeviceStoreBesideTheFile) {
    WriteSaveFile(StoreWithProgress(4, "local"));
    cloud.stored = StoreWithProgress(9, "remote");
    engine::LogCapture log;
    GameData::Load();
    EXPECT_EQ(GameData::Main().IntValues.count("remote"), 1u);
    auto kept = SaveFileFormat::Parse(engine::FileIO::ReadWholeFile(SavePath() + ".replaced-1").value_or(""), "kept");
    ASSERT_EQ(kept.kind, SaveFileFormat::Read::Kind::Values);
    // The whole map is compared, so the kept file must be the device's store as it was, with
    // nothing from the cloud mixed in.
    EXPECT_EQ(kept.values, (std::map<std::string, int>{{"TotalProgress", 4}, {"local", 1}}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, SavePath() + ".replaced-1"));
    // A second winning copy keeps the next store under the next free name.
    cloud.stored = StoreWithProgress(12, "newer");
    // The device file now holds the first winner with 9, so 12 wins again. The name ending in 1 is
    // taken, and the older kept copy must not be overwritten.
    GameData::Load();
    EXPECT_EQ(GameData::Main().IntValues.count("newer"), 1u);
    EXPECT_TRUE(engine::FileIO::Exists(SavePath() + ".replaced-2"));
}

TEST_F(CloudCopyTest, LoadComparesTheRecountedTotalNotTheStoredOne) {
    // Judged by the stored total, 0 would lose to the cloud's 50. The recount raises it to 300, so
    // the device copy must stay.
    WriteSaveFile(StoreWithProgress(0, "local"));
    GameData::countCompletedChallenges = [] {
        GameData::Main().SetInt("TotalProgress", 300);
        return 300;
    };
    cloud.stored = StoreWithProgress(50, "remote");
    GameData::Load();
    EXPECT_FLOAT_EQ(cloud.playTime, 300.0f);
    EXPECT_EQ(GameData::Main().IntValues.count("local"), 1u);
    // One copy wins whole; the keys of the two are not merged.
    EXPECT_EQ(GameData::Main().IntValues.count("remote"), 0u);
}

TEST_F(CloudCopyTest, WithoutACloudLayerLoadKeepsTheDeviceCopyAndSaveReportsTheFile) {
    // This undoes the fixture's set-up. Both callbacks must still run with no cloud to answer
    // them, and Save then reports the result of the file write.
    GameData::cloud = nullptr;
    WriteSaveFile(StoreWithProgress(5, "local"));
    bool done = false;
    GameData::Load([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(GameData::Main().IntValues.count("local"), 1u);
    bool saved = false;
    GameData::Save([&](bool ok) { saved = ok; });
    EXPECT_TRUE(saved);
}

}  // namespace
}  // namespace dirtline::testing
