// The cloud-save layer: one operation at a time, the sign-in guard, events, both back ends,
// and the game data's copy through it.
#include <filesystem>

#include <nlohmann/json.hpp>

#include "CorvidFixture.h"
#include "engine/platform/FileIO.h"
#include "game/corvid-utilities/cloudsave/CorvidCloudSavedGamesImplementation.h"
#include "game/corvid-utilities/cloudsave/CorvidCloudLocalImplementation.h"
#include "game/corvid-utilities/cloudsave/CorvidGameDataCloud.h"
#include "game/savedata/GameData.h"

using namespace CorvidUtilities::CloudSave;
using CorvidUtilities::Social::CorvidSocial;

namespace corvid_testing {
namespace {

// A payload with the ToJson and FromJson pair, so that DeviceFilesBackEnd can save and load a
// typed object instead of raw bytes.
struct Progress {
    int TotalProgress = 0;
    std::string ToJson() const { return nlohmann::json{{"TotalProgress", TotalProgress}}.dump(); }
    static std::optional<Progress> FromJson(const std::string& text) {
        // The false argument turns off parse exceptions, so malformed text comes back as a
        // discarded value. That case and JSON that is not an object both become nullopt, while an
        // object without the key gives 0.
        auto j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return std::nullopt;
        return Progress{j.value("TotalProgress", 0)};
    }
};

// Records the save and load events as text in the order they arrive, so a test can compare a whole
// run of them in one check. Delete events are not recorded.
struct CloudTest : CorvidFixture {
    std::vector<std::string> events;
    void SetUp() override {
        CorvidFixture::SetUp();
        CorvidCloud::GameDataSaveStart.Subscribe([this] { events.push_back("save start"); });
        CorvidCloud::GameDataLoadStart.Subscribe([this] { events.push_back("load start"); });
        CorvidCloud::GameDataSaveFinish.Subscribe([this](bool ok) { events.push_back(ok ? "save ok" : "save failed"); });
        CorvidCloud::GameDataLoadFinish.Subscribe([this](bool ok) { events.push_back(ok ? "load ok" : "load failed"); });
    }
    // The events are static and the handlers hold this fixture's pointer, so they must be cleared
    // before the fixture goes away. Two loops are needed because start events carry no argument
    // and finish events carry a bool, which makes them different types. The game data's cloud
    // pointer is shared too and would otherwise reach the next test.
    void TearDown() override {
        for (auto* e : {&CorvidCloud::GameDataSaveStart, &CorvidCloud::GameDataLoadStart, &CorvidCloud::GameDataDeleteStart})
            e->Clear();
        for (auto* e : {&CorvidCloud::GameDataSaveFinish, &CorvidCloud::GameDataLoadFinish, &CorvidCloud::GameDataDeleteFinish})
            e->Clear();
        dirtline::GameData::cloud = nullptr;
        CorvidFixture::TearDown();
    }
    void UseSavedGames() {
        CorvidCloud::Initialize(
            std::make_shared<CorvidCloudSavedGamesImplementation>(engine::SavedGameConflictStrategy::UseLongestPlaytime));
    }
    // Loads and waits in one step. The callback writes to locals by reference, so it has to run
    // before this returns, which Deliver is there to bring about. The answered flag tells a
    // callback that brought nullopt from one that never came.
    std::optional<Bytes> LoadNow(const std::string& name) {
        std::optional<Bytes> out;
        bool answered = false;
        CorvidCloud::LoadGameDataAsBytes(name, [&](std::optional<Bytes> b) {
            out = std::move(b);
            answered = true;
        });
        Deliver();
        EXPECT_TRUE(answered);
        return out;
    }
    static std::string Text(const std::optional<Bytes>& b) { return b ? std::string(b->begin(), b->end()) : "<none>"; }
};

TEST_F(CloudTest, OneOperationAtATime) {
    SignedIn();
    UseSavedGames();
    std::vector<bool> results;
    CorvidCloud::SaveData("Save", std::string("first"), [&](bool ok) { results.push_back(ok); });
    EXPECT_TRUE(CorvidCloud::IsBusy());
    // The first save stays pending until Deliver, so this one is turned down inside the call. That
    // is why its false comes before the first save's true in results.
    CorvidCloud::SaveData("Save", std::string("second"), [&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results, std::vector<bool>{false}) << "the second fails at once";
    Deliver();
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    EXPECT_FALSE(CorvidCloud::IsBusy());
    EXPECT_EQ(CorvidCloud::_lastFileSize, 5);
    EXPECT_EQ(Text(LoadNow("Save")), "first");
    // The save that was turned down adds no events. The load pair comes from the LoadNow call just
    // above, so this check has to follow it.
    EXPECT_EQ(events, (std::vector<std::string>{"save start", "save ok", "load start", "load ok"}));
}

TEST_F(CloudTest, FailsAtOnceWithoutABackEndOrBytes) {
    SignedIn();
    // Starts as true so that only a callback bringing false can make the check pass. It is set
    // again before the second case for the same reason.
    bool result = true;
    CorvidCloud::SaveData("Save", std::string("x"), [&](bool ok) { result = ok; });
    EXPECT_FALSE(result) << "before Initialize";
    UseSavedGames();
    result = true;
    CorvidCloud::SaveData("Save", Bytes{}, [&](bool ok) { result = ok; });
    EXPECT_FALSE(result) << "nothing to save";
    EXPECT_TRUE(events.empty());
}

TEST_F(CloudTest, ASaveWhileSignedOutRunsAfterSignInWithTheSameBytes) {
    SignedIn();
    OpenStore();  // a new session: signed out, player remembered
    UseSavedGames();
    bool result = false;
    // The temporary string is gone when this statement ends, but the save runs only during
    // Deliver, so the bytes have to be kept until then.
    CorvidCloud::SaveData("Save", std::string("payload"), [&](bool ok) { result = ok; });
    EXPECT_TRUE(events.empty()) << "waiting for sign-in";
    Deliver();
    EXPECT_TRUE(result);
    EXPECT_EQ(Text(LoadNow("Save")), "payload");
}

TEST_F(CloudTest, ACancelledSignInFailsTheSaveWithoutEvents) {
    UseSavedGames();
    promptAnswer = engine::GameServicesStatus::Canceled;
    InitializeSocial();
    Deliver();
    // Empty means the callback never ran, which a plain bool could not tell from a false answer.
    // The ASSERT stops the test before an empty value is read.
    std::optional<bool> result;
    CorvidCloud::SaveData("Save", std::string("payload"), [&](bool ok) { result = ok; });
    Deliver();
    ASSERT_TRUE(result);
    EXPECT_FALSE(*result);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(CorvidCloud::IsBusy());
}

TEST_F(CloudTest, TheLongestPlayedCopyWinsAndItsTimeIsReadBack) {
    SignedIn();
    UseSavedGames();
    // The play time is stored with the save, so this device's copy counts 4 seconds. The
    // conflicting copy has 9.75, so the longest-playtime strategy picks it, and the load then
    // replaces the 4 with 9.
    CorvidCloud::TotalPlayTime = 4.0f;
    CorvidCloud::SaveData("Save", std::string("this device"), {});
    Deliver();
    store->savedGames().AddConflictingCopy("Save", "other device", 9.75);
    EXPECT_EQ(Text(LoadNow("Save")), "other device");
    EXPECT_FLOAT_EQ(CorvidCloud::TotalPlayTime, 9.0f) << "whole seconds";
}

TEST_F(CloudTest, AFailedOpenEndsWithAFalseFinishEvent) {
    SignedIn();
    UseSavedGames();
    std::optional<bool> result;
    CorvidCloud::SaveData("", std::string("x"), [&](bool ok) { result = ok; });  // no such saved game
    // Unlike a save with no bytes, this one gets past the first checks. It raises its start event
    // and stays busy until Deliver brings the failure, so a finish event must follow.
    EXPECT_TRUE(CorvidCloud::IsBusy());
    Deliver();
    ASSERT_TRUE(result);
    EXPECT_FALSE(*result);
    EXPECT_FALSE(CorvidCloud::IsBusy());
    EXPECT_EQ(events, (std::vector<std::string>{"save start", "save failed"}));
}

TEST_F(CloudTest, DeviceFilesBackEnd) {
    SignedIn();
    // Has to be stored before Initialize, since the total is expected to be there right after that
    // call.
    prefs->SetFloat(CorvidCloudLocalImplementation::PlayTimeKey, 12.5f);
    CorvidCloud::Initialize(std::make_shared<CorvidCloudLocalImplementation>());
    EXPECT_FLOAT_EQ(CorvidCloud::TotalPlayTime, 12.5f);

    std::optional<Bytes> missing = LoadNow("Nothing");
    ASSERT_TRUE(missing) << "a missing file is an empty blob, not a failure";
    EXPECT_TRUE(missing->empty());
    // 99 is a value no load here produces, so a 0 afterwards shows that the callback ran and
    // delivered a default.
    Progress loaded{99};
    CorvidCloud::LoadGameData<Progress>("Nothing", [&](Progress p) { loaded = p; });
    EXPECT_EQ(loaded.TotalProgress, 0) << "the typed load makes a default";

    CorvidCloud::SaveData("Save", Progress{7}, {});
    // No Deliver is needed: this back end finishes inside the call, so the file can be read at
    // once. A missing file turns into "" and fails the comparison.
    EXPECT_EQ(engine::FileIO::ReadWholeFile((folder / "Save.dat").string()).value_or(""), R"({"TotalProgress":7})");
    CorvidCloud::LoadGameData<Progress>("Save", [&](Progress p) { loaded = p; });
    EXPECT_EQ(loaded.TotalProgress, 7);

    ASSERT_TRUE(engine::FileIO::WriteWholeFileAtomic((folder / "Bad.dat").string(), "not json"));
    loaded = Progress{99};
    CorvidCloud::LoadGameData<Progress>("Bad", [&](Progress p) { loaded = p; });
    EXPECT_EQ(loaded.TotalProgress, 0) << "unreadable text gives a default too";

    // Joined to the folder as it stands, this name would point to its parent, so that is where the
    // check looks for a stray file.
    CorvidCloud::SaveData("../outside", std::string("x"), {});
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "outside.dat"));

    // The first call removes the file, so the second finds nothing and reports false.
    std::vector<bool> deleted;
    CorvidCloud::DeleteGameData("Save", [&](bool ok) { deleted.push_back(ok); });
    CorvidCloud::DeleteGameData("Save", [&](bool ok) { deleted.push_back(ok); });
    EXPECT_EQ(deleted, (std::vector<bool>{true, false}));
}

TEST_F(CloudTest, DeletingForAPlayerWhoNeverSignedInReportsFalseAndLeavesNothingRunning) {
    CorvidCloud::Initialize(std::make_shared<CorvidCloudLocalImplementation>());
    std::optional<bool> result;
    CorvidCloud::DeleteGameData("Save", [&](bool ok) { result = ok; });
    // There is no Deliver before this, so the answer must come inside the call. An operation left
    // marked as busy would make later ones fail.
    ASSERT_TRUE(result);
    EXPECT_FALSE(*result);
    EXPECT_FALSE(CorvidCloud::IsBusy());
}

TEST_F(CloudTest, FileSizeTexts) {
    struct Case {
        int64_t length;
        const char* text;
    } cases[] = {{0, "0B"}, {1000, "1000.00B"}, {1536, "1.50KB"}, {1048576, "1.00MB"}, {int64_t{3} << 40, "3.00TB"}};
    for (const Case& c : cases) EXPECT_EQ(CorvidCloud::GetFileSizeString(c.length), c.text);
}

TEST_F(CloudTest, TheGameDataTakesTheCopyWithMoreCompletedChallenges) {
    SignedIn();
    UseSavedGames();
    dirtline::GameData::cloud = &CorvidGameDataCloud::Instance();
    prefs->SetInt("HasTransferredPlayerPrefs", 0);  // reads come from the store itself
    // Main is shared by the whole process, so the test starts from an empty one and puts an empty
    // one back at the end.
    dirtline::GameData::Main() = dirtline::GameData{};
    dirtline::GameData::Main().SetInt("TotalProgress", 2);
    dirtline::GameData::Save();
    Deliver();
    auto games = store->savedGames().ListSavedGames();
    ASSERT_EQ(games.size(), 1u);
    EXPECT_DOUBLE_EQ(games[0].totalPlayedSeconds, 2.0) << "the played time is the completed challenges";

    // Progress 5 was stored as 5 seconds played against this device's 2, so this copy wins. Only
    // it holds numOfSlams, so reading 3 afterwards proves which copy was loaded.
    store->savedGames().AddConflictingCopy("Save", R"({"IntValues":{"TotalProgress":5,"numOfSlams":3}})", 5);
    bool done = false;
    dirtline::GameData::Load([&] { done = true; });
    Deliver();
    ASSERT_TRUE(done);
    EXPECT_EQ(dirtline::GameData::Main().IntValues["numOfSlams"], 3);
    dirtline::GameData::Main() = dirtline::GameData{};
}

// A saved game in the game-services store that no save could have written leaves the device's
// data in place and the start goes on.
TEST_F(CloudTest, AHostileSavedGameIsRefusedAndTheDeviceCopyKept) {
    SignedIn();
    UseSavedGames();
    dirtline::GameData::cloud = &CorvidGameDataCloud::Instance();
    prefs->SetInt("HasTransferredPlayerPrefs", 0);
    int played = 10;
    // The blobs are a number beyond the range of a double, a 400-digit integer, and arrays nested
    // 100000 deep.
    for (const std::string& blob : {std::string(R"({"IntValues":{"TotalProgress":1e999}})"),
                                    R"({"IntValues":{"TotalProgress":)" + std::string(400, '9') + "}}",
                                    std::string(100000, '[') + std::string(100000, ']')}) {
        dirtline::GameData::Main() = dirtline::GameData{};
        dirtline::GameData::Main().SetInt("TotalProgress", 2);
        // Each blob gets a longer play time than the one before (11, 12, 13), so the
        // longest-playtime strategy picks the newest rather than one already tried.
        store->savedGames().AddConflictingCopy("Save", blob, ++played);
        bool done = false;
        dirtline::GameData::Load([&] { done = true; });
        Deliver();
        // The callback must come even when the blob is refused, because the caller waits for it.
        // The 2 set above shows that the data in memory was not replaced.
        EXPECT_TRUE(done);
        EXPECT_EQ(dirtline::GameData::Main().IntValues["TotalProgress"], 2);
    }
    dirtline::GameData::Main() = dirtline::GameData{};
}

}  // namespace
}  // namespace corvid_testing
