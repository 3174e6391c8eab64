// Paints the interface atlas from its description, as the game does when it starts, and writes
// the sprites named on the command line (or all of them) to a PNG contact sheet on a dark
// checkerboard, so new art can be looked at without running the game:
//
//   atlas_sheet CONTENT_DIR OUT.png [--scale N] [--columns N] [sprite-prefix ...]
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <stb/stb_image_write.h>

#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIFont.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: atlas_sheet CONTENT_DIR OUT.png [--scale N] [--columns N] [prefix ...]\n");
        return 2;
    }
    const std::string content = argv[1], out = argv[2];
    int scale = 1, columns = 6;
    std::vector<std::string> prefixes;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        // Values below 1, or text that atoi reads as 0, become 1, so columns can be used as a
        // divisor further down.
        if ((a == "--scale" || a == "--columns") && i + 1 < argc) {
            (a == "--scale" ? scale : columns) = std::max(1, std::atoi(argv[++i]));
        } else {
            prefixes.push_back(a);
        }
    }
    // The font is loaded at the sheet's scale, 96 for a scale of 2, to match the atlas painted at
    // that scale.
    auto font = engine::UIFont::Load(content + "/ui/fonts/DejaVuSans.ttf", 48.0f * static_cast<float>(scale), "DejaVuSans");
    auto atlas = engine::UIAtlas::LoadDescription(content + "/ui/atlas.json", font.get(), scale);
    if (!atlas) return 1;
    std::vector<const engine::UIAtlas::Sprite*> chosen;
    for (const std::string& name : atlas->spriteNames()) {
        bool wanted = prefixes.empty();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        for (const std::string& p : prefixes) wanted |= name.rfind(p, 0) == 0;
        // Names containing "_pressed" are left out even when a prefix matches them.
        if (wanted && name.find("_pressed") == std::string::npos) chosen.push_back(atlas->GetSprite(name));
    }
    if (chosen.empty()) {
        std::fprintf(stderr, "atlas_sheet: no sprite matches\n");
        return 1;
    }
    int cellW = 0, cellH = 0;
    for (auto* s : chosen) cellW = std::max(cellW, s->width), cellH = std::max(cellH, s->height);
    // Every cell fits the largest sprite plus 4 pixels on each side, the same 4 added to ox and oy
    // below: a largest size of 100 x 40 gives cells of 108 x 48.
    cellW += 8;
    cellH += 8;
    // Fewer sprites than columns would leave empty cells at the right.
    columns = std::min<int>(columns, static_cast<int>(chosen.size()));
    // Rounds up, so a part-filled last row is kept: 14 sprites in 6 columns give (14 + 5) / 6 = 3
    // rows.
    const int rows = (static_cast<int>(chosen.size()) + columns - 1) / columns;
    const int W = cellW * columns, H = cellH * rows;
    std::vector<uint8_t> sheet(static_cast<size_t>(W) * H * 3);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const uint8_t c = ((x / 8 + y / 8) % 2) ? 58 : 44;
            for (int k = 0; k < 3; ++k) sheet[(static_cast<size_t>(y) * W + x) * 3 + k] = c;
        }
    const auto& px = atlas->texture()->pixels();
    const int tw = atlas->texture()->width();
    for (size_t i = 0; i < chosen.size(); ++i) {
        const auto* s = chosen[i];
        // Sprites fill the sheet row by row: with 6 columns, number 7 goes to column 1, row 1,
        // counting from 0.
        const int ox = static_cast<int>(i % columns) * cellW + 4, oy = static_cast<int>(i / columns) * cellH + 4;
        for (int y = 0; y < s->height; ++y)
            for (int x = 0; x < s->width; ++x) {
                // Atlas pixels have four bytes, sheet pixels three, hence the different strides.
                const uint8_t* p = &px[(static_cast<size_t>(s->y + y) * tw + s->x + x) * 4];
                uint8_t* q = &sheet[(static_cast<size_t>(oy + y) * W + ox + x) * 3];
                // Blends by the sprite's alpha over the checkerboard already in the sheet: 200 at
                // alpha 128 over 44 gives (25600 + 5588) / 255 = 122. Alpha 0 leaves the
                // background as it was.
                for (int k = 0; k < 3; ++k) q[k] = static_cast<uint8_t>((p[k] * p[3] + q[k] * (255 - p[3])) / 255);
            }
    }
    if (!stbi_write_png(out.c_str(), W, H, 3, sheet.data(), W * 3)) {
        std::fprintf(stderr, "atlas_sheet: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
