#include "game/scenes/LevelLightmap.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"
#include "engine/render/LightmapFile.h"
#include "engine/render/RenderSettings.h"

namespace dirtline {

namespace {
constexpr int lowQuality = 1;
}  // namespace

std::string LevelLightmap::PathFor(const std::string& levelFile) {
    std::filesystem::path p(levelFile);
    return (p.parent_path() / (p.stem().string() + ".lightmap.png")).string();
}

bool LevelLightmap::Load(const LevelData& level, int graphicsQuality) {
    engine::LightmapSettings::lightmaps.clear();
    // Nothing is drawn headless, and at the lowest quality the level is drawn without it.
    if (engine::Application::isHeadless || graphicsQuality == lowQuality || level.file.empty()) return false;
    const std::string path = PathFor(level.file);
    if (!engine::FileIO::Exists(path)) {
        engine::Log::Info("level", level.file + ": no lightmap (" + path + "), drawn without baked light");
        return false;
    }
    std::string error;
    engine::LightmapFile::Info info;
    auto lightmap = engine::LightmapFile::Load(path, &info, error);
    if (!lightmap) {
        engine::Log::Warning("level", "lightmap refused: " + error + "; the level is drawn without baked light");
        return false;
    }
    // A level edited since its bake would have its shadows where the old one had its ledges. The
    // level is compared as it was read for this scene, not read again.
    if (engine::LightmapFile::SourceHashText(level.sourceHash) != info.source) {
        engine::Log::Warning("level", "lightmap refused: " + path + ": source: baked from another version of " +
                                          level.file + " (run scripts/bake-lightmaps); the level is drawn without baked light");
        return false;
    }
    engine::LightmapSettings::lightmaps.push_back(std::move(*lightmap));
    return true;
}

}  // namespace dirtline
