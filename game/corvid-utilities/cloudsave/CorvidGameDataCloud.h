#pragma once
// Connects the game data store to the cloud-save layer: its "Save" blob goes through
// CorvidCloud, with "TotalProgress" as the played time.
#include "game/savedata/GameDataCloud.h"

namespace CorvidUtilities::CloudSave {

class CorvidGameDataCloud : public dirtline::GameDataCloud {
public:
    static CorvidGameDataCloud& Instance();

    void SetTotalPlayTime(float seconds) override;
    void SaveData(const std::string& fileName, const std::string& bytes, std::function<void(bool)> done) override;
    // An empty or missing copy is answered with nothing, so the device's data stays.
    void LoadGameData(const std::string& fileName, std::function<void(std::optional<std::string>)> done) override;
};

}  // namespace CorvidUtilities::CloudSave
