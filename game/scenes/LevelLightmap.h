#pragma once
// A level's baked light, read from the lightmap file beside its level file
// ("1_starter.json" has "1_starter.lightmap.png") as the level is built, and put in the
// scene's lightmap slot for the renderer. At the lowest graphics quality no lightmap is
// used. A missing file, a damaged one or one baked from another version of the level file is
// reported in the log, and the level is drawn without baked light.
#include <string>

#include "game/scenes/LevelFile.h"

namespace dirtline {

struct LevelLightmap {
    static std::string PathFor(const std::string& levelFile);
    // Fills the scene's lightmap slot (or leaves it empty); returns whether a lightmap is in use.
    static bool Load(const LevelData& level, int graphicsQuality);
};

}  // namespace dirtline
