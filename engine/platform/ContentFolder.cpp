/*
 * Finds the folder of read-only game data by testing a list of candidates for catalogue.json, and
 * remembers the answer in one mutex-guarded state. Root searches once, SetRoot overrides or clears
 * the result, and Path builds file names on top of it.
 */
#include "engine/platform/ContentFolder.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace engine {

namespace fs = std::filesystem;

namespace {

struct State {
    std::mutex mutex;
    bool resolved = false;
    std::string root;
};

State& state() {
    static State s;
    return s;
}

fs::path ExecutableFolder() {
    if (char* base = SDL_GetBasePath()) {
        fs::path p(base);
        SDL_free(base);
        return p;
    }
    // Without a base path from SDL, the link to the running executable is tried, then the current
    // folder.
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path(ec) : self.parent_path();
}

std::string Normal(const fs::path& p) {
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    return (ec ? p : abs).lexically_normal().string();
}

}  // namespace

bool ContentFolder::Holds(const std::string& folder) {
    std::error_code ec;
    return !folder.empty() && fs::is_regular_file(fs::path(folder) / "catalogue.json", ec);
}

std::vector<std::string> ContentFolder::Candidates() {
    std::vector<std::string> out;
    auto add = [&out](const fs::path& p) {
        std::string n = Normal(p);
        if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    };
    if (const char* env = std::getenv("DIRTLINE_CONTENT_DIR"); env && *env) add(env);
    fs::path exe = fs::path(Normal(ExecutableFolder() / "."));
    if (!exe.has_filename()) exe = exe.parent_path();  // "…/bin/" names the folder itself
    add(exe / ".." / "share" / "dirtline" / "content");
    add(exe / "content");
    // From /opt/game/bin this adds /opt/game/content, /opt/content and /content, then stops at the
    // root.
    for (fs::path up = exe; up.has_relative_path(); up = up.parent_path()) add(up.parent_path() / "content");
    return out;
}

const std::string& ContentFolder::Root() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.resolved) {
        // Set before the search, so a search that finds nothing is remembered too and not repeated
        // until SetRoot("") clears it.
        s.resolved = true;
        for (const std::string& c : Candidates())
            if (Holds(c)) {
                s.root = c;
                break;
            }
    }
    return s.root;
}

void ContentFolder::SetRoot(const std::string& folder) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // A given folder is taken without the Holds check; an empty one makes the next Root() search
    // again.
    s.resolved = !folder.empty();
    s.root = folder.empty() ? std::string() : Normal(folder);
}

std::string ContentFolder::Path(const std::string& relative) {
    const std::string& root = Root();
    // With no root found, paths fall back to content/ under the current folder.
    return (fs::path(root.empty() ? std::string("content") : root) / relative).string();
}

std::string ContentFolder::MissingMessage() {
    std::string msg = "the game's content folder (with catalogue.json) was not found; tried";
    bool first = true;
    for (const std::string& c : Candidates()) {
        msg += (first ? " " : ", ") + c;
        first = false;
    }
    return msg + " (give it with --content-dir DIR or DIRTLINE_CONTENT_DIR)";
}

}  // namespace engine
