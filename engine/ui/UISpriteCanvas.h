#pragma once
// A small raster canvas that sprite shapes are painted on, with 4x4 supersampled coverage so
// edges are smooth. Coordinates are pixels, origin at the top left, y down.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class UIFont;

class UISpriteCanvas {
public:
    UISpriteCanvas(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    // rect: x, y, width, height.
    void RoundRect(const glm::vec4& rect, float radius, const glm::vec4& color);
    void Gradient(const glm::vec4& rect, float radius, const glm::vec4& top, const glm::vec4& bottom);
    void Circle(glm::vec2 center, float radius, const glm::vec4& color);
    void Ring(glm::vec2 center, float radius, float thickness, const glm::vec4& color);
    void Polygon(const std::vector<glm::vec2>& points, const glm::vec4& color);
    void Line(const std::vector<glm::vec2>& points, float thickness, const glm::vec4& color);
    void Star(glm::vec2 center, float radius, float inner, int points, const glm::vec4& color);
    // Text centred on a point, drawn from a font's baked glyphs.
    void Text(const UIFont& font, std::u32string_view text, float size, glm::vec2 center, const glm::vec4& color);

    // Straight (not premultiplied) RGBA, 8 bits a channel.
    std::vector<uint8_t> ToRgba() const;
    const glm::vec4& At(int x, int y) const { return pixels_[static_cast<size_t>(y * width_ + x)]; }

private:
    // Paints colour(x, y) over every pixel with the given coverage test, within a bounding box.
    void Fill(glm::vec4 box, const std::function<bool(float, float)>& inside,
              const std::function<glm::vec4(float, float)>& color);
    void Blend(int x, int y, const glm::vec4& color, float coverage);
    int width_, height_;
    std::vector<glm::vec4> pixels_;
};

}  // namespace engine
