// The cloud copy of the game data: the bytes a cloud back end answers with at start-up, offered
// to the store by GameData::Load. A copy ahead of the device's replaces it (keeping the
// device's copy beside the file); anything else must leave the device's store as it was.
#include <map>

#include "engine/core/Application.h"
#include "fuzz/FuzzTarget.h"
#include "game/savedata/GameData.h"

using dirtline::GameData;

namespace {

// Answers every load with the fuzzed bytes.
class BytesCloud : public dirtline::GameDataCloud {
public:
    std::string bytes;
    void SetTotalPlayTime(float) override {}
    void SaveData(const std::string&, const std::string&, std::function<void(bool)> done) override {
        if (done) done(true);
    }
    void LoadGameData(const std::string&, std::function<void(std::optional<std::string>)> done) override {
        if (done) done(bytes);
    }
};

BytesCloud cloud;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    dirtline::fuzz::QuietLog();
    engine::Application::persistentDataPath = dirtline::fuzz::ScratchFolder();
    GameData::cloud = &cloud;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dirtline::fuzz::ClearScratchFolder();
    // The device's store: some progress, and no file yet.
    const std::map<std::string, int> device{{"TotalProgress", 3}, {"bikeModel", 1}};
    GameData::Main() = GameData{};
    GameData::Main().IntValues = device;
    cloud.bytes.assign(dirtline::fuzz::Text(data, size));
    bool finished = false;
    GameData::Load([&] { finished = true; });
    if (!finished) dirtline::fuzz::Fail("loading never finished");
    const auto& now = GameData::Main().IntValues;
    const auto progress = now.find("TotalProgress");
    if (progress == now.end()) dirtline::fuzz::Fail("the store lost \"TotalProgress\"");
    if (progress->second < device.at("TotalProgress")) dirtline::fuzz::Fail("a copy behind the device's replaced it");
    return 0;
}
