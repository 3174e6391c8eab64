/*
 * Gives fuzz targets a scratch folder, files in it, a way to stop on a finding and a quiet log.
 * The folder is made by the first call that needs it, and later calls share it.
 */
#include "fuzz/FuzzTarget.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

#include "engine/core/Log.h"

namespace dirtline::fuzz {

namespace fs = std::filesystem;

namespace {

// Made once; removed with everything in it when the process ends.
struct Scratch {
    std::string path;
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "dirtline-fuzz-XXXXXX").string();
        // mkdtemp writes the unique name over the X characters in place, so pattern holds the real
        // path afterwards.
        if (!mkdtemp(pattern.data())) Fail("cannot make a scratch folder under " + fs::temp_directory_path().string());
        path = pattern;
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

}  // namespace

const std::string& ScratchFolder() {
    static const Scratch scratch;
    return scratch.path;
}

std::string WriteScratchFile(const std::string& name, std::string_view bytes) {
    const std::string path = ScratchFolder() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing pushes buffered bytes out, so a failed open or write shows here, before a reader
    // gets the path.
    if (!out.flush()) Fail("cannot write the scratch file " + path);
    return path;
}

void ClearScratchFolder() {
    std::error_code ignored;
    // Only the contents go; the folder itself must stay, as ScratchFolder makes it just once.
    for (const auto& entry : fs::directory_iterator(ScratchFolder(), ignored)) fs::remove_all(entry.path(), ignored);
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz finding: %s\n", what.c_str());
    std::abort();
}

void QuietLog() { engine::Log::SetEchoToStderr(false); }

}  // namespace dirtline::fuzz
