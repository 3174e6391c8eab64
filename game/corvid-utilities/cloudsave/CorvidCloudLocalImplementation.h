#pragma once
// Keeps each blob in a file on the device: the data folder joined with the name plus ".dat".
#include "game/corvid-utilities/cloudsave/CorvidCloudImplementation.h"

namespace CorvidUtilities::CloudSave {

class CorvidCloudLocalImplementation : public CorvidCloudImplementation {
public:
    static constexpr const char* PlayTimeKey = "CorvidCloud_LocalPlayTime";

    // Reads the played time last saved on this device.
    CorvidCloudLocalImplementation();

    static std::string FilePath(const std::string& filename);
    // Writes the whole file atomically; a failed write reports false and keeps the old file.
    void SaveGameData(const std::string& filename, const Bytes& bytes, std::function<void(bool)> callback) override;
    // A missing file gives an empty blob; one that cannot be read gives nothing.
    void LoadGameData(const std::string& filename, std::function<void(std::optional<Bytes>)> callback) override;
    // Reports whether the file was there.
    void DeleteGameData(const std::string& filename, std::function<void(bool)> callback) override;
};

}  // namespace CorvidUtilities::CloudSave
