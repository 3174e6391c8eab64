#pragma once
// The application's persistent data folder: $XDG_DATA_HOME/dirtline, by default
// ~/.local/share/dirtline, or a folder given on the command line.
#include <optional>
#include <string>

namespace engine {

class DataFolder {
public:
    // Resolves the folder and creates it, and removes the temporary files of writes that other
    // (now gone) runs left in it. Returns an empty optional (and logs) when it cannot be made.
    static std::optional<std::string> Prepare(const std::string& overridePath = {});
    static std::string DefaultPath();
    // A file inside the data folder; only a plain file name is accepted.
    static std::string PathOf(const std::string& folder, const std::string& fileName);
};

}  // namespace engine
