// The interface font (content/ui/fonts): a file that is cut short or damaged is refused, never
// read past its end; what is accepted bakes glyphs that lie inside its atlas.
#include "engine/ui/UIFont.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    dirtline::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Small glyphs: the bake is the slow part, and its size changes nothing the reader follows.
    auto font = engine::UIFont::FromBytes(std::vector<uint8_t>(data, data + size), 10.0f, "fuzzed");
    if (!font) return 0;
    for (char32_t c : {U'A', U'g', U'?', U'\u00e9'})
        if (const auto* glyph = font->FindGlyph(c))
            for (float uv : {glyph->uvMin.x, glyph->uvMin.y, glyph->uvMax.x, glyph->uvMax.y})
                if (!(uv >= 0.0f && uv <= 1.0f)) dirtline::fuzz::Fail("a baked glyph lies outside the font's atlas");
    return 0;
}
