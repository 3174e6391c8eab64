#include "engine/platform/DataFolder.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

std::string DataFolder::DefaultPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/dirtline";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/dirtline";
    return "./dirtline-data";
}

std::optional<std::string> DataFolder::Prepare(const std::string& overridePath) {
    std::string path = overridePath.empty() ? DefaultPath() : overridePath;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec || !std::filesystem::is_directory(path, ec)) {
        Log::Error("DataFolder", "cannot create the data folder " + path + ": " + ec.message());
        return std::nullopt;
    }
    return std::filesystem::absolute(path, ec).lexically_normal().string();
}

std::string DataFolder::PathOf(const std::string& folder, const std::string& fileName) {
    std::filesystem::path name(fileName);
    return (std::filesystem::path(folder) / name.filename()).string();
}

}  // namespace engine
