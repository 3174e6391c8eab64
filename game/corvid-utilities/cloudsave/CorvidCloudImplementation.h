#pragma once
// A back end of the cloud-save layer: where named blobs of bytes are kept. Each operation
// answers through its callback, at once or later.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace CorvidUtilities::CloudSave {

using Bytes = std::vector<std::uint8_t>;

class CorvidCloudImplementation {
public:
    virtual ~CorvidCloudImplementation() = default;
    virtual void SaveGameData(const std::string& filename, const Bytes& bytes, std::function<void(bool)> callback) = 0;
    // Nothing on failure.
    virtual void LoadGameData(const std::string& filename, std::function<void(std::optional<Bytes>)> callback) = 0;
    virtual void DeleteGameData(const std::string& filename, std::function<void(bool)> callback) = 0;
};

}  // namespace CorvidUtilities::CloudSave
