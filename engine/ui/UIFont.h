#pragma once
// A TrueType font baked into a glyph texture with stb_truetype when it is loaded. Labels
// measure and draw text with it at any size (the baked glyphs are scaled). A font can be
// given a replacement: every label that uses it then measures and draws with the replacement.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace engine {

class UIFont {
public:
    struct Glyph {
        glm::vec2 offsetMin;  // quad corners relative to the pen on the baseline, baked pixels, y down
        glm::vec2 offsetMax;
        glm::vec2 uvMin;      // texture coordinates of the top-left and bottom-right corners
        glm::vec2 uvMax;
        float advance = 0.0f;
    };

    // Reads and bakes a font file; none (with a log error) when it is missing or unreadable.
    static std::shared_ptr<UIFont> Load(const std::string& path, float bakeSize = 48.0f, std::string name = {});
    static std::shared_ptr<UIFont> FromBytes(std::vector<uint8_t> bytes, float bakeSize, std::string name);
    ~UIFont();
    UIFont(const UIFont&) = delete;
    UIFont& operator=(const UIFont&) = delete;

    const std::string& name() const { return name_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    float bakeSize() const { return bakeSize_; }
    // The font file the glyphs were baked from.
    const std::vector<uint8_t>& fileBytes() const { return bytes_; }

    // Widgets drawn with this font use the replacement (followed to the end of the chain) once set.
    std::shared_ptr<UIFont> replacement;
    const UIFont& Resolved() const;

    const Glyph* FindGlyph(char32_t c) const;
    // Kerning between two characters at the baked size, in baked pixels.
    float Kerning(char32_t a, char32_t b) const;
    // Line metrics at a text size (units of the caller: the size is the line height in them).
    float Ascent(float size) const { return ascent_ * size / bakeSize_; }
    float Descent(float size) const { return descent_ * size / bakeSize_; }
    float LineHeight(float size) const { return (ascent_ - descent_ + lineGap_) * size / bakeSize_; }
    // The advance width of a run of text at a text size.
    float MeasureWidth(std::u32string_view text, float size) const;

private:
    UIFont() = default;
    std::string name_;
    float bakeSize_ = 48.0f;
    float ascent_ = 0.0f, descent_ = 0.0f, lineGap_ = 0.0f;
    float pixelScale_ = 1.0f;  // stb_truetype scale for the bake size
    std::vector<uint8_t> bytes_;
    std::shared_ptr<void> info_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::shared_ptr<Texture> texture_;
};

// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace engine
