/*
 * Turns the bytes of a TrueType font into a glyph texture with the metrics to place text, and
 * measures text from those baked numbers. Load reads a file and passes it to FromBytes, which
 * checks the tables, packs the characters of kRanges into one atlas and fills glyphs_. Advances,
 * kerning and line metrics are kept in pixels at the bake size and scaled by size / bakeSize_ when
 * asked for. The UTF-8 functions at the end convert between strings and the code points that
 * glyphs are looked up by.
 */
#include "engine/ui/UIFont.h"

#include <stb_truetype.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/FileIO.h"

namespace engine {

namespace {
// The characters baked: printable ASCII, Latin-1 and the typographic marks text tends to use.
constexpr int kRanges[][2] = {{32, 126}, {160, 255}, {0x2013, 0x2014}, {0x2018, 0x201D}, {0x2022, 0x2022},
                              {0x2026, 0x2026}, {0xFFFD, 0xFFFD}};
constexpr int kAtlasWidth = 1024;

// Font files store numbers with the most significant byte first. Nothing is checked against the
// end of b here, so callers must know that at + bytes fits, and bytes may be at most 4.
uint32_t BigEndian(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | b[at + static_cast<size_t>(i)];
    return v;
}

// The font reader trusts the file: it follows the table directory and the glyph index without
// checking them against the bytes it has, so a cut or damaged font file would take it outside
// them. What it follows is checked here first. Empty when the font can be read; else the fault.
std::string FontFault(const std::vector<uint8_t>& b) {
    const size_t size = b.size();
    if (size < 12) return "shorter than a font's header";
    const uint32_t version = BigEndian(b, 0, 4);
    if (version != 0x00010000u && version != 0x74727565u /* "true" */ && version != 0x4F54544Fu /* "OTTO" */)
        return "not a TrueType font";
    const size_t tables = BigEndian(b, 4, 2);
    // The header takes 12 bytes and each table record 16: tag, checksum, offset and length. A font
    // with 10 tables therefore needs at least 172 bytes.
    if (12 + tables * 16 > size) return "its table directory runs past the end of the file";
    size_t glyf = 0, glyfLength = 0, loca = 0, locaLength = 0, head = 0, maxp = 0;
    for (size_t i = 0; i < tables; ++i) {
        const size_t at = 12 + i * 16;
        const uint32_t tag = BigEndian(b, at, 4);
        const size_t offset = BigEndian(b, at + 8, 4), length = BigEndian(b, at + 12, 4);
        // The length is compared with what remains after offset, because adding the two could wrap
        // where size_t has 32 bits. With size 1000, offset 900 and length 200 the test fails, as
        // only 100 bytes remain.
        if (offset > size || length > size - offset) return "a table runs past the end of the file (cut short?)";
        if (tag == 0x676C7966u) glyf = offset, glyfLength = length;  // "glyf"
        if (tag == 0x6C6F6361u) loca = offset, locaLength = length;  // "loca"
        // The length tests here and for "maxp" cover the fields read below, at bytes 50 and 4. A
        // shorter table leaves its offset at 0 and so counts as absent.
        if (tag == 0x68656164u && length >= 54) head = offset;       // "head"
        if (tag == 0x6D617870u && length >= 6) maxp = offset;        // "maxp"
    }
    if (!glyf) return {};  // outlines kept otherwise (CFF): nothing more to check here
    if (!loca || !head || !maxp) return "it has outlines but no glyph index";
    const size_t glyphs = BigEndian(b, maxp + 4, 2);
    const bool longOffsets = BigEndian(b, head + 50, 2) != 0;
    const size_t entry = longOffsets ? 4 : 2;
    // The index has one entry more than there are glyphs, the last marking where the final outline
    // ends: 100 glyphs with 2-byte entries need 202 bytes.
    if ((glyphs + 1) * entry > locaLength) return "its glyph index is shorter than its glyph count";
    for (size_t g = 0; g <= glyphs; ++g) {
        // Short entries store half the offset, so 300 means byte 600. An offset equal to the
        // table's length is accepted, since the last outline may end there.
        const size_t offset = BigEndian(b, loca + g * entry, static_cast<int>(entry)) * (longOffsets ? 1 : 2);
        if (offset > glyfLength) return "a glyph lies outside its outline table";
    }
    return {};
}
}  // namespace

UIFont::~UIFont() = default;

std::shared_ptr<UIFont> UIFont::Load(const std::string& path, float bakeSize, std::string name) {
    std::string error;
    auto bytes = FileIO::ReadWholeFile(path, &error);
    if (!bytes) {
        Log::Error("UI", "font file missing or unreadable: " + path + (error.empty() ? "" : " (" + error + ")"));
        return nullptr;
    }
    if (name.empty()) {
        // With no name given, the font is called by what follows the last slash: "fonts/body.ttf"
        // becomes "body.ttf".
        auto slash = path.find_last_of('/');
        name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    }
    auto font = FromBytes(std::vector<uint8_t>(bytes->begin(), bytes->end()), bakeSize, std::move(name));
    if (!font) Log::Error("UI", "the font file " + path + " cannot be used (" + std::to_string(bytes->size()) + " bytes); labels will show no text");
    return font;
}

std::shared_ptr<UIFont> UIFont::FromBytes(std::vector<uint8_t> bytes, float bakeSize, std::string name) {
    std::shared_ptr<UIFont> font(new UIFont());
    font->name_ = std::move(name);
    font->bakeSize_ = bakeSize;
    // The bytes move into the font before data is taken from them, because info keeps that pointer
    // and Kerning reads through it later. bytes_ must stay unchanged for as long as info_ is used.
    font->bytes_ = std::move(bytes);
    auto info = std::make_shared<stbtt_fontinfo>();
    const unsigned char* data = font->bytes_.data();
    if (std::string fault = FontFault(font->bytes_); !fault.empty()) {
        Log::Error("UI", "not a usable font: " + font->name_ + ": " + fault);
        return nullptr;
    }
    if (!stbtt_InitFont(info.get(), data, 0)) {
        Log::Error("UI", "not a TrueType font: " + font->name_);
        return nullptr;
    }
    font->pixelScale_ = stbtt_ScaleForPixelHeight(info.get(), bakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info.get(), &ascent, &descent, &gap);
    // The scale makes ascent minus descent equal bakeSize. With ascent 1900, descent -500 and a
    // bake size of 48 it is 0.02, giving 38 and -10; descent stays negative, which is why
    // LineHeight subtracts it.
    font->ascent_ = ascent * font->pixelScale_;
    font->descent_ = descent * font->pixelScale_;
    font->lineGap_ = gap * font->pixelScale_;

    std::vector<stbtt_pack_range> ranges;
    std::vector<std::vector<stbtt_packedchar>> packed;
    // Both ends of a range are included, so 32 to 126 takes 95 slots. The ranges below point into
    // these arrays, which must not be resized until the glyphs have been copied out.
    for (auto& r : kRanges) packed.emplace_back(static_cast<size_t>(r[1] - r[0] + 1));
    for (size_t i = 0; i < packed.size(); ++i) {
        stbtt_pack_range range{};
        range.font_size = bakeSize;
        range.first_unicode_codepoint_in_range = kRanges[i][0];
        range.num_chars = kRanges[i][1] - kRanges[i][0] + 1;
        range.chardata_for_range = packed[i].data();
        ranges.push_back(range);
    }
    // Grow the atlas height until every glyph fits.
    std::vector<uint8_t> alpha;
    int height = 256;
    for (;; height *= 2) {
        alpha.assign(static_cast<size_t>(kAtlasWidth * height), 0);
        stbtt_pack_context pack;
        // The 2 pixels of padding keep texture filtering from mixing a neighbouring glyph into the
        // edge of another.
        if (!stbtt_PackBegin(&pack, alpha.data(), kAtlasWidth, height, 0, 2, nullptr)) return nullptr;
        int ok = stbtt_PackFontRanges(&pack, data, 0, ranges.data(), static_cast<int>(ranges.size()));
        stbtt_PackEnd(&pack);
        if (ok) break;
        // The heights tried are 256, 512 and so on up to 8192; if the glyphs do not fit that
        // either, no font is returned.
        if (height >= 8192) {
            Log::Error("UI", "font glyphs do not fit a texture: " + font->name_);
            return nullptr;
        }
    }
    for (size_t i = 0; i < packed.size(); ++i) {
        for (int k = 0; k < ranges[i].num_chars; ++k) {
            const stbtt_packedchar& pc = packed[i][static_cast<size_t>(k)];
            Glyph g;
            g.offsetMin = {pc.xoff, pc.yoff};
            g.offsetMax = {pc.xoff2, pc.yoff2};
            // Divides by the height that finally worked, so this has to come after the packing
            // loop. A glyph starting at pixel 256 across gets u = 0.25.
            g.uvMin = {pc.x0 / float(kAtlasWidth), pc.y0 / float(height)};
            g.uvMax = {pc.x1 / float(kAtlasWidth), pc.y1 / float(height)};
            g.advance = pc.xadvance;
            char32_t code = static_cast<char32_t>(kRanges[i][0] + k);
            // A character the font lacks was packed with the font's missing-glyph shape. Leaving
            // it out makes FindGlyph use U+FFFD instead, which is stored in every case so that the
            // fallback exists.
            if (code != 32 && stbtt_FindGlyphIndex(info.get(), static_cast<int>(code)) == 0 && code != 0xFFFD) continue;
            font->glyphs_[code] = g;
        }
    }
    std::vector<uint8_t> rgba(alpha.size() * 4);
    for (size_t i = 0; i < alpha.size(); ++i) {
        // The colour is white throughout and the glyph's coverage goes into alpha, so multiplying
        // by a text colour tints it and keeps the soft edges.
        rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = alpha[i];
    }
    font->texture_ = Texture::FromPixels(kAtlasWidth, height, std::move(rgba), "font:" + font->name_);
    font->texture_->mipmaps = true;
    // The void pointer still deletes the right type, which lets the header do without
    // stb_truetype.
    font->info_ = info;
    return font;
}

const UIFont& UIFont::Resolved() const {
    const UIFont* f = this;
    // The guard ends the walk after 16 steps, so fonts that replace each other in a circle cannot
    // loop for ever.
    for (int guard = 0; f->replacement && guard < 16; ++guard) f = f->replacement.get();
    return *f;
}

const UIFont::Glyph* UIFont::FindGlyph(char32_t c) const {
    auto it = glyphs_.find(c);
    if (it != glyphs_.end()) return &it->second;
    it = glyphs_.find(0xFFFD);
    return it == glyphs_.end() ? nullptr : &it->second;
}

float UIFont::Kerning(char32_t a, char32_t b) const {
    if (!info_ || a == 0 || b == 0) return 0.0f;
    auto* info = static_cast<stbtt_fontinfo*>(info_.get());
    return stbtt_GetCodepointKernAdvance(info, static_cast<int>(a), static_cast<int>(b)) * pixelScale_;
}

// Adds everything up at the bake size and scales once. Advances of 20 and 22 with a kerning of -2
// make 40, which is 20 for a size of 24 baked at 48. Kerning counts only between neighbours, so
// the widths of two pieces need not add up to that of the whole.
float UIFont::MeasureWidth(std::u32string_view text, float size) const {
    float w = 0.0f;
    for (size_t i = 0; i < text.size(); ++i) {
        if (const Glyph* g = FindGlyph(text[i])) w += g->advance;
        if (i + 1 < text.size()) w += Kerning(text[i], text[i + 1]);
    }
    return w * size / bakeSize_;
}

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The top bits of the first byte tell how many continuation bytes follow: 0xC3 has one,
        // 0xE2 two and 0xF0 three, while 0x80 cannot start a character and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
            out.push_back(0xFFFD);  // a stray continuation byte, or a sequence cut short
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the first byte. For C3 A9 it leaves 3, and the loop
        // then makes (3 << 6) | 0x29 = 0xE9.
        char32_t code = extra == 0 ? c : (c & (0x3F >> extra));
        bool bad = false;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc >> 6) != 2) {
                bad = true;
                break;
            }
            code = (code << 6) | (cc & 0x3F);
        }
        if (bad) {
            // Only the first byte is given up, so the byte that broke the sequence is decoded
            // afresh: C3 41 becomes U+FFFD followed by "A".
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Each code point takes the shortest form that holds it, with six bits in every byte after the
// first: U+2022 becomes E2 80 A2.
std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace engine
