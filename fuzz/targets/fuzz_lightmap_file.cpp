// A level's baked lightmap (content/levels/<name>.lightmap.png): decoded or refused with a
// message. An accepted map's texture is exactly as large as its placement says, every number
// of the placement is finite and in range, and it writes back to a PNG that reads as the same.
#include <cmath>

#include "engine/render/LightmapFile.h"
#include "engine/render/Texture.h"
#include "fuzz/FuzzTarget.h"

namespace {

bool Finite(const engine::LightmapPlacement& p) {
    return std::isfinite(p.origin.x) && std::isfinite(p.origin.y) && std::isfinite(p.origin.z) && std::isfinite(p.texel) &&
           p.texel > 0.0f && std::isfinite(p.heightBase) && std::isfinite(p.heightRange) && std::isfinite(p.planeDepth.x) &&
           std::isfinite(p.planeDepth.y);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    dirtline::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::LightmapFile;
    const std::string png(dirtline::fuzz::Text(data, size));
    std::string error;
    LightmapFile::Info info;
    const auto map = LightmapFile::Decode(png, "fuzz.lightmap.png", &info, error);
    if (!map) {
        if (error.empty()) dirtline::fuzz::Fail("a refused lightmap has no message");
        return 0;
    }
    const engine::LightmapPlacement& p = map->placement;
    if (!map->lightmapFar || p.width < 1 || p.width > LightmapFile::kMaxWidth || p.planeRows < 0 || p.topRows < 0 ||
        p.planeRows + p.topRows < 1 || p.planeRows + p.topRows > LightmapFile::kMaxRows || !Finite(p))
        dirtline::fuzz::Fail("an accepted lightmap has a placement out of range");
    const auto& texture = *map->lightmapFar;
    if (texture.width() != p.width || texture.height() != p.planeRows + p.topRows ||
        texture.pixels().size() != static_cast<size_t>(p.width) * static_cast<size_t>(p.planeRows + p.topRows) * 4)
        dirtline::fuzz::Fail("an accepted lightmap's texture is not the size its placement says");
    std::string again;
    LightmapFile::Info reread;
    const auto back = LightmapFile::Decode(LightmapFile::Encode(info, texture.pixels()), "written.lightmap.png", &reread, again);
    if (!back) dirtline::fuzz::Fail("a lightmap written back is refused: " + again);
    if (back->lightmapFar->pixels() != texture.pixels() || reread.source != info.source)
        dirtline::fuzz::Fail("a lightmap written back reads as another");
    return 0;
}
