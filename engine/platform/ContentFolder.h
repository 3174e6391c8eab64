#pragma once
// Where the game's read-only data (levels, catalogue, clips, atlas, sounds) lives. It is found
// next to the executable, never through a path built into the binary, so an installed, copied or
// packaged game opens its own content: a --content-dir flag or DIRTLINE_CONTENT_DIR first, then
// <exe>/../share/dirtline/content (installed), <exe>/content (a copied folder), then the nearest
// folder above the executable that holds content/ (a build tree).
#include <string>
#include <vector>

namespace engine {

class ContentFolder {
public:
    // The resolved folder; resolved on first use. Empty when no candidate holds the game's content.
    static const std::string& Root();
    // Fixes the folder (the command line's --content-dir, tests). An empty path forgets it.
    static void SetRoot(const std::string& folder);
    // A path inside the content folder ("levels/1_starter.json").
    static std::string Path(const std::string& relative);
    // The folders Root() looked at, in order, for a message when content is missing.
    static std::vector<std::string> Candidates();
    // Whether a folder looks like the game's content (it holds catalogue.json).
    static bool Holds(const std::string& folder);
    // A one-line message naming every folder tried.
    static std::string MissingMessage();
};

}  // namespace engine
