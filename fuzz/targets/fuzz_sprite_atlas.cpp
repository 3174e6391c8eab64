// The sprite atlas description: generated or refused with a message. Text layers are drawn
// with the game's own font.
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIFont.h"
#include "fuzz/FuzzTarget.h"

namespace {
// Kept at file scope so one load serves every input: each run lends the atlas builder a raw
// pointer to it and never replaces it.
std::shared_ptr<engine::UIFont> font;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    dirtline::fuzz::QuietLog();
    // The fuzzer calls this once before the first input, so a missing font stops the run here and
    // does not show up later as refused atlases.
    font = engine::UIFont::Load(std::string(DIRTLINE_FUZZ_CONTENT) + "/ui/fonts/DejaVuSans.ttf");
    if (!font) dirtline::fuzz::Fail("the game's font cannot be loaded");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto atlas = engine::UIAtlas::FromDescription(dirtline::fuzz::Text(data, size), font.get(), &error);
    if (!atlas && error.empty()) dirtline::fuzz::Fail("a refused atlas has no message");
    if (atlas) {
        const auto& texture = atlas->texture();
        for (const std::string& name : atlas->spriteNames()) {
            const auto* s = atlas->GetSprite(name);
            // The far edge may touch the border: in a texture 64 wide, x 60 with width 4 passes
            // (64), and width 5 fails (65).
            if (!s || s->x < 0 || s->y < 0 || s->x + s->width > texture->width() || s->y + s->height > texture->height())
                dirtline::fuzz::Fail("sprite \"" + name + "\" lies outside the atlas texture");
        }
    }
    return 0;
}
