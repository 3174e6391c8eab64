// The painted-atlas cache in the data folder (cache/atlas@<scale>x.bin): read or refused with a
// reason. Each input is decoded under the key it names, as it is and again with its checksum
// made to match, so the fields behind the key and the checksum are reached too. An accepted
// file has every sprite inside its texture, and writes back to bytes that decode as the same
// atlas.
#include "engine/ui/AtlasCache.h"
#include "fuzz/FuzzTarget.h"

namespace {

bool SameSprite(const engine::UIAtlas::Sprite& a, const engine::UIAtlas::Sprite& b) {
    if (a.name != b.name || a.x != b.x || a.y != b.y || a.width != b.width || a.height != b.height) return false;
    for (int i = 0; i < 4; ++i)
        if (a.border[i] != b.border[i]) return false;
    return true;
}

bool Same(const engine::AtlasCache::Entry& a, const engine::AtlasCache::Entry& b) {
    if (a.name != b.name || a.scale != b.scale || a.width != b.width || a.height != b.height || a.rgba != b.rgba ||
        a.sprites.size() != b.sprites.size())
        return false;
    for (std::size_t i = 0; i < a.sprites.size(); ++i)
        if (!SameSprite(a.sprites[i], b.sprites[i])) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    dirtline::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::AtlasCache;
    const std::string raw(dirtline::fuzz::Text(data, size));
    const uint64_t key = AtlasCache::KeyIn(raw);
    for (const std::string& bytes : {raw, AtlasCache::Reseal(raw)}) {
        std::string why;
        const auto entry = AtlasCache::Decode(bytes, key, &why);
        if (!entry) {
            if (why.empty()) dirtline::fuzz::Fail("a refused cache file has no reason");
            continue;
        }
        if (entry->rgba.size() != std::size_t(entry->width) * entry->height * 4)
            dirtline::fuzz::Fail("an accepted cache file's texels do not fill its texture");
        for (const auto& s : entry->sprites)
            if (s.x < 0 || s.y < 0 || s.x + s.width > entry->width || s.y + s.height > entry->height)
                dirtline::fuzz::Fail("an accepted cache file has a sprite outside its texture: " + s.name);
        const auto again = AtlasCache::Decode(AtlasCache::Encode(key, *entry), key, &why);
        if (!again) dirtline::fuzz::Fail("a cache file written back is refused: " + why);
        if (!Same(*again, *entry)) dirtline::fuzz::Fail("a cache file written back reads as another atlas");
    }
    return 0;
}
