// Saving with the writes off the main loop: the save's answer arrives once the file has landed,
// failures still reach it, and everything read before the file lands sees the new copy.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "SaveDataFixture.h"
#include "engine/platform/BackgroundWriter.h"

namespace dirtline::testing {
namespace {

class RecordingCloud : public GameDataCloud {
public:
    std::vector<std::string> saved;
    void SetTotalPlayTime(float) override {}
    void SaveData(const std::string&, const std::string& bytes, std::function<void(bool)> done) override {
        saved.push_back(bytes);
        done(true);
    }
    void LoadGameData(const std::string&, std::function<void(std::optional<std::string>)> done) override {
        done(std::nullopt);
    }
};

struct BackgroundSaveTest : SaveDataFixture {
    std::unique_ptr<engine::BackgroundWriter> writer;
    void SetUp() override {
        SaveDataFixture::SetUp();
        MarkTransferred();
        writer = std::make_unique<engine::BackgroundWriter>(engine::BackgroundWriter::Mode::Background);
        engine::BackgroundWriter::Use(writer.get());
    }
    void TearDown() override {
        writer.reset();  // lands and answers everything first
        SaveDataFixture::TearDown();
    }
    // The file itself, whatever is still queued for it.
    std::string OnDisk() const {
        engine::BackgroundWriter::Use(nullptr);
        std::string text = ReadSaveFile();
        engine::BackgroundWriter::Use(writer.get());
        return text;
    }
};

TEST_F(BackgroundSaveTest, TheAnswerAndTheCloudCopyFollowTheFileLanding) {
    RecordingCloud cloud;
    GameData::cloud = &cloud;
    GameData::Main().SetInt("Tutorial 1", 1);
    std::vector<bool> answers;
    GameData::Save([&](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(cloud.saved.empty()) << "the cloud copy waits for the device's file";
    writer->Flush();
    EXPECT_EQ(answers, std::vector<bool>{true});
    ASSERT_EQ(cloud.saved.size(), 1u);
    EXPECT_EQ(cloud.saved[0], OnDisk());
    EXPECT_EQ(nlohmann::json::parse(OnDisk()).at("IntValues").at("Tutorial 1"), 1);
}

TEST_F(BackgroundSaveTest, AFailedWriteReachesTheSaveAndKeepsTheOldFile) {
    RecordingCloud cloud;
    GameData::cloud = &cloud;
    GameData::Main().SetInt("Tutorial 1", 1);
    GameData::Save();
    writer->Flush();
    const std::string before = OnDisk();
    cloud.saved.clear();

    // The next temporary file cannot be made, as on a full disk.
    std::filesystem::create_directory(engine::FileIO::NextTemporaryPath(SavePath()));
    GameData::Main().SetInt("Tutorial 2", 1);
    engine::LogCapture log;
    std::vector<bool> answers;
    GameData::Save([&](bool ok) { answers.push_back(ok); });
    writer->Flush();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, SavePath()));
    EXPECT_TRUE(cloud.saved.empty()) << "a copy the device could not keep is not sent on";
    EXPECT_EQ(OnDisk(), before);
}

TEST_F(BackgroundSaveTest, ReadsBeforeTheFileLandsSeeTheQueuedCopy) {
    GameData::Main().SetInt("TotalProgress", 5);
    GameData::Save();
    // Loading at once reads the copy just saved, not the (absent) file.
    GameData::Main() = GameData{};
    ASSERT_TRUE(GameData::TryLoadLocalData());
    EXPECT_EQ(GameData::Main().GetInt("TotalProgress", 0), 5);
    // A save that would lower the progress still finds the queued copy and keeps it beside.
    GameData::Main().SetInt("TotalProgress", 2);
    engine::LogCapture log;
    GameData::Save();
    writer->Flush();
    auto kept = engine::FileIO::ReadWholeFile(SavePath() + ".replaced-1");
    ASSERT_TRUE(kept);
    EXPECT_EQ(nlohmann::json::parse(*kept).at("IntValues").at("TotalProgress"), 5);
    EXPECT_EQ(nlohmann::json::parse(OnDisk()).at("IntValues").at("TotalProgress"), 2);
}

}  // namespace
}  // namespace dirtline::testing
