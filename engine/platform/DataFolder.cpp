/*
 * Chooses the folder for the game's persistent files, makes it exist and clears stale temporaries
 * out of it. Callers pass the folder that Prepare returns to PathOf to name files inside it.
 */
#include "engine/platform/DataFolder.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"

namespace engine {

std::string DataFolder::DefaultPath() {
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/dirtline";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/dirtline";
    return "./dirtline-data";
}

std::optional<std::string> DataFolder::Prepare(const std::string& overridePath) {
    std::string path = overridePath.empty() ? DefaultPath() : overridePath;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // An existing folder is no error to create_directories, so the error code is tested and not
    // its return value.
    if (ec || !std::filesystem::is_directory(path, ec)) {
        Log::Error("DataFolder", "cannot create the data folder " + path + ": " + ec.message());
        return std::nullopt;
    }
    // Made absolute so that a later change of the current folder does not move it.
    std::string folder = std::filesystem::absolute(path, ec).lexically_normal().string();
    // Writes that a killed game left half done; their old files are whole and stay.
    if (int stale = FileIO::RemoveStaleTemporaries(folder))
        Log::Info("DataFolder", "removed " + std::to_string(stale) + " temporary file(s) of interrupted writes in " + folder);
    return folder;
}

std::string DataFolder::PathOf(const std::string& folder, const std::string& fileName) {
    std::filesystem::path name(fileName);
    // Folder parts are dropped: "../other/Save.sav" becomes Save.sav inside folder.
    return (std::filesystem::path(folder) / name.filename()).string();
}

}  // namespace engine
