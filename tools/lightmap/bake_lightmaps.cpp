// Bakes the lightmap beside every level file: bake_lightmaps [--threads N] [--check] [LEVEL.json ...].
// With no files it takes every level file of the game's level folder. A lightmap whose bytes
// would not change is left alone. --check bakes nothing: it says which lightmaps are missing,
// unreadable or baked from another version of their level file, and fails if any is.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"
#include "tools/lightmap/LightmapBaker.h"

using namespace dirtline;

namespace {

// Returns the process's exit status: 0 if every lightmap matches its level, 1 otherwise. Each step
// runs only if the one before it gave a result, so info being set means that source and png are
// too, and the hash comparison can dereference source.
int Check(const std::vector<std::string>& levels) {
    int bad = 0;
    for (const std::string& level : levels) {
        std::string error;
        auto source = engine::FileIO::ReadWholeFile(level, &error);
        const std::string path = lightmap::LightmapPathFor(level);
        auto png = source ? engine::FileIO::ReadWholeFile(path, engine::LightmapFile::kMaxBytes, &error) : std::nullopt;
        auto info = png ? engine::LightmapFile::ReadInfo(*png, error) : std::nullopt;
        if (info && info->source != engine::LightmapFile::SourceHash(*source)) error = "baked from another version of " + level;
        // A hash mismatch leaves info set and shows only in the error text, so both are tested.
        if (!info || !error.empty()) {
            std::printf("stale: %s: %s\n", path.c_str(), error.c_str());
            ++bad;
        }
    }
    std::printf("%zu lightmaps checked, %d to bake\n", levels.size(), bad);
    return bad == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    lightmap::BakeSettings settings;
    bool check = false;
    std::vector<std::string> levels;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--check") == 0) {
            check = true;
        } else if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) {
            // atoi gives 0 for text that is not a number, which becomes one thread here; the
            // automatic choice, 0, is reached only by leaving the option out. A --threads with no
            // value after it falls to the usage message.
            settings.threads = std::max(1, std::atoi(argv[++i]));
        } else if (argv[i][0] == '-') {
            std::fprintf(stderr, "usage: bake_lightmaps [--threads N] [--check] [LEVEL.json ...]\n");
            return 2;
        } else {
            levels.push_back(argv[i]);
        }
    }
    if (levels.empty()) {
        std::error_code ec;
        // With the error_code overload, a folder that cannot be opened gives an empty listing
        // instead of an exception.
        for (const auto& entry : std::filesystem::directory_iterator(LevelFolder(), ec))
            if (entry.path().extension() == ".json") levels.push_back(entry.path().string());
        // Directory order is unspecified; sorting makes the order of work and output repeatable.
        std::sort(levels.begin(), levels.end());
    }
    if (check) return Check(levels);

    // The level scenes are built headless: no sound device, no window.
    setenv("ALSOFT_DRIVERS", "null", 0);
    // The final 0 keeps a value already in the environment, so the shell can still choose another
    // driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);

    engine::Log::SetEchoToStderr(false);
    int failed = 0;
    for (const std::string& level : levels) {
        const auto started = std::chrono::steady_clock::now();
        std::string error;
        auto geometry = lightmap::LevelGeometry::FromLevelFile(level, error);
        // One refused level does not stop the rest; it only turns the exit status to 1 at the end.
        if (!geometry) {
            std::fprintf(stderr, "refused: %s\n", error.c_str());
            ++failed;
            continue;
        }
        const lightmap::BakedLightmap baked = lightmap::Bake(*geometry, settings);
        const std::string png = engine::LightmapFile::Encode(baked.info, baked.rgba);
        const std::string path = lightmap::LightmapPathFor(level);
        // No error is collected here because a lightmap that does not exist yet is normal: old is
        // then empty, same is false and the file gets written.
        const auto old = engine::FileIO::ReadWholeFile(path, engine::LightmapFile::kMaxBytes);
        const bool same = old && *old == png;
        // The empty test comes first so that a failed encoding never replaces an existing
        // lightmap. Identical bytes skip the write altogether, which works because a bake is
        // repeatable.
        if (png.empty() || (!same && !engine::FileIO::WriteWholeFileAtomic(path, png, &error))) {
            std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), error.c_str());
            ++failed;
            continue;
        }
        const auto& p = baked.info.placement;
        // The time covers loading, baking, encoding, comparing and any write.
        std::printf("%s: %d x %d + %d texels, %zu triangles, %zu bytes, %.1f s%s\n", path.c_str(), p.width, p.planeRows,
                    p.topRows, geometry->occluders.size(), png.size(),
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(),
                    same ? " (unchanged)" : "");
        // Output to a pipe or file is buffered in blocks; flushing shows each level as it
        // finishes.
        std::fflush(stdout);
    }
    return failed == 0 ? 0 : 1;
}
