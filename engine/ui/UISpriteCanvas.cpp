/*
 * Paints antialiased shapes and text into a grid of float colours and converts the result to 8-bit
 * RGBA. Apart from Text, each shape hands Fill a box, an inside test and a colour; Fill measures
 * how much of each pixel is covered and Blend lays the colour over what is there. Text takes its
 * coverage from the font's texture and calls Blend itself. Later calls cover earlier ones, so call
 * order matters. Coordinates are in pixels with y down, and colours are kept unmultiplied by
 * alpha.
 */
#include "engine/ui/UISpriteCanvas.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UIFont.h"

namespace engine {

namespace {
constexpr int kSamples = 4;  // per axis

// Signed distance to the outline, negative inside. The radius is held to half the shorter side.
// For a 100 by 40 rect with radius 10, the very corner gives q = (10, 10) and a distance of about
// 4.1, so it is cut off.
float RoundRectDistance(glm::vec2 p, const glm::vec4& rect, float radius) {
    glm::vec2 half(rect.z * 0.5f, rect.w * 0.5f);
    glm::vec2 c(rect.x + half.x, rect.y + half.y);
    radius = std::min({radius, half.x, half.y});
    glm::vec2 q = glm::abs(p - c) - (half - glm::vec2(radius));
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // Clamping t measures past the ends to the end point itself, which gives lines round caps; a
    // segment without length acts as a point.
    float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// Returns x, y, width and height. The list must not be empty; Polygon and Line return early on too
// few points.
glm::vec4 Bounds(const std::vector<glm::vec2>& points, float grow) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (auto& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x - grow, lo.y - grow, hi.x - lo.x + 2 * grow, hi.y - lo.y + 2 * grow};
}
}  // namespace

UISpriteCanvas::UISpriteCanvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width * height), glm::vec4(0.0f)) {}

void UISpriteCanvas::Blend(int x, int y, const glm::vec4& color, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0.0f) return;
    glm::vec4& dst = pixels_[static_cast<size_t>(y * width_ + x)];
    float a = color.w * coverage;
    // Dividing by outA undoes the alpha weighting, so paint on an empty pixel keeps its full
    // colour instead of darkening. Half-opaque white over opaque black gives mid grey with alpha
    // 1.
    float outA = a + dst.w * (1.0f - a);
    if (outA <= 0.0f) return;
    glm::vec3 rgb = (glm::vec3(color) * a + glm::vec3(dst) * dst.w * (1.0f - a)) / outA;
    dst = glm::vec4(rgb, outA);
}

// Only pixels in or next to the box are tested, so the box must enclose the shape.
void UISpriteCanvas::Fill(glm::vec4 box, const std::function<bool(float, float)>& inside,
                          const std::function<glm::vec4(float, float)>& color) {
    int x0 = std::max(0, static_cast<int>(std::floor(box.x)) - 1);
    int y0 = std::max(0, static_cast<int>(std::floor(box.y)) - 1);
    int x1 = std::min(width_, static_cast<int>(std::ceil(box.x + box.z)) + 1);
    int y1 = std::min(height_, static_cast<int>(std::ceil(box.y + box.w)) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    if (inside(x + (sx + 0.5f) / kSamples, y + (sy + 0.5f) / kSamples)) ++hits;
            // Sixteen samples set the coverage, so 10 hits give 0.625; the colour is taken once,
            // at the pixel's centre.
            if (hits) Blend(x, y, color(x + 0.5f, y + 0.5f), hits / float(kSamples * kSamples));
        }
}

void UISpriteCanvas::RoundRect(const glm::vec4& rect, float radius, const glm::vec4& color) {
    Fill(rect, [&](float x, float y) { return RoundRectDistance({x, y}, rect, radius) <= 0.0f; },
         [&](float, float) { return color; });
}

void UISpriteCanvas::Gradient(const glm::vec4& rect, float radius, const glm::vec4& top, const glm::vec4& bottom) {
    Fill(rect, [&](float x, float y) { return RoundRectDistance({x, y}, rect, radius) <= 0.0f; },
         [&](float, float y) {
             // Centres of edge pixels can lie just outside the rect, so t is clamped.
             float t = rect.w > 0.0f ? std::clamp((y - rect.y) / rect.w, 0.0f, 1.0f) : 0.0f;
             return top + (bottom - top) * t;
         });
}

void UISpriteCanvas::Circle(glm::vec2 c, float r, const glm::vec4& color) {
    Fill({c.x - r, c.y - r, 2 * r, 2 * r}, [&](float x, float y) { return glm::length(glm::vec2(x, y) - c) <= r; },
         [&](float, float) { return color; });
}

void UISpriteCanvas::Ring(glm::vec2 c, float r, float thickness, const glm::vec4& color) {
    Fill({c.x - r, c.y - r, 2 * r, 2 * r},
         [&](float x, float y) {
             float d = glm::length(glm::vec2(x, y) - c);
             // The thickness grows inwards: r = 10 and thickness 3 cover distances 7 to 10.
             return d <= r && d >= r - thickness;
         },
         [&](float, float) { return color; });
}

void UISpriteCanvas::Polygon(const std::vector<glm::vec2>& pts, const glm::vec4& color) {
    if (pts.size() < 3) return;
    Fill(Bounds(pts, 0.0f),
         [&](float x, float y) {
             bool in = false;
             for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                 const glm::vec2 &a = pts[i], &b = pts[j];
                 // Each edge crossed to the right of the point flips the answer, so areas enclosed
                 // twice stay empty. The first test also rules out level edges, which would divide
                 // by zero. The last point joins the first by itself.
                 if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
             }
             return in;
         },
         [&](float, float) { return color; });
}

void UISpriteCanvas::Line(const std::vector<glm::vec2>& pts, float thickness, const glm::vec4& color) {
    if (pts.size() < 2) return;
    float half = thickness * 0.5f;
    Fill(Bounds(pts, half),
         [&](float x, float y) {
             // Testing all segments in one fill blends each pixel once, so a translucent line does
             // not darken at its joints.
             for (size_t i = 0; i + 1 < pts.size(); ++i)
                 if (SegmentDistance({x, y}, pts[i], pts[i + 1]) <= half) return true;
             return false;
         },
         [&](float, float) { return color; });
}

void UISpriteCanvas::Star(glm::vec2 c, float radius, float inner, int points, const glm::vec4& color) {
    std::vector<glm::vec2> pts;
    points = std::max(points, 3);
    // Outer and inner corners alternate; five points make ten corners, 36 degrees apart.
    for (int i = 0; i < points * 2; ++i) {
        float angle = 3.14159265f * i / points;  // the first point straight up
        float r = (i % 2 == 0) ? radius : inner;
        pts.push_back(c + glm::vec2(std::sin(angle), -std::cos(angle)) * r);
    }
    Polygon(pts, color);
}

void UISpriteCanvas::Text(const UIFont& font, std::u32string_view text, float size, glm::vec2 center,
                          const glm::vec4& color) {
    const Texture& tex = *font.texture();
    const auto& px = tex.pixels();
    auto alphaAt = [&](float u, float v) {
        // Bilinear sample of the glyph coverage.
        float fx = u * tex.width() - 0.5f, fy = v * tex.height() - 0.5f;
        // Texel centres sit at half coordinates, so after the shift the whole part picks the upper
        // left of four texels and the fraction weighs them.
        int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
        float tx = fx - ix, ty = fy - iy;
        auto at = [&](int x, int y) {
            x = std::clamp(x, 0, tex.width() - 1);
            y = std::clamp(y, 0, tex.height() - 1);
            // Four bytes per texel, of which the fourth is the coverage.
            return px[static_cast<size_t>((y * tex.width() + x) * 4 + 3)] / 255.0f;
        };
        float top = at(ix, iy) * (1 - tx) + at(ix + 1, iy) * tx;
        float bottom = at(ix, iy + 1) * (1 - tx) + at(ix + 1, iy + 1) * tx;
        return top * (1 - ty) + bottom * ty;
    };
    float scale = size / font.bakeSize();
    float width = font.MeasureWidth(text, size);
    // Centres the text's height on center.y: an ascent of 24 and a descent of -8 put the baseline
    // 8 pixels below it.
    float baseline = center.y + (font.Ascent(size) + font.Descent(size)) * 0.5f;
    float pen = center.x - width * 0.5f;
    for (size_t i = 0; i < text.size(); ++i) {
        const UIFont::Glyph* g = font.FindGlyph(text[i]);
        // A character without a glyph takes up no room here, as the pen stays put.
        if (!g) continue;
        glm::vec2 lo(pen + g->offsetMin.x * scale, baseline + g->offsetMin.y * scale);
        glm::vec2 hi(pen + g->offsetMax.x * scale, baseline + g->offsetMax.y * scale);
        for (int y = static_cast<int>(std::floor(lo.y)); y < static_cast<int>(std::ceil(hi.y)); ++y)
            for (int x = static_cast<int>(std::floor(lo.x)); x < static_cast<int>(std::ceil(hi.x)); ++x) {
                // The pixel's centre as a fraction of the glyph's box, which then picks the
                // matching spot between uvMin and uvMax.
                float u = (x + 0.5f - lo.x) / (hi.x - lo.x), v = (y + 0.5f - lo.y) / (hi.y - lo.y);
                if (u < 0 || u > 1 || v < 0 || v > 1) continue;
                Blend(x, y, color, alphaAt(g->uvMin.x + (g->uvMax.x - g->uvMin.x) * u, g->uvMin.y + (g->uvMax.y - g->uvMin.y) * v));
            }
        pen += g->advance * scale;
        if (i + 1 < text.size()) pen += font.Kerning(text[i], text[i + 1]) * scale;
    }
}

std::vector<uint8_t> UISpriteCanvas::ToRgba() const {
    // Fully transparent pixels take the colour of a painted neighbour, so filtering at a
    // shape's edge does not darken it.
    std::vector<glm::vec4> px = pixels_;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            glm::vec4& p = px[static_cast<size_t>(y * width_ + x)];
            if (p.w > 0.0f) continue;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
                    // Reading pixels_ rather than the copy keeps the colour from spreading further
                    // than one pixel; alpha stays 0, so the shape does not grow.
                    const glm::vec4& n = pixels_[static_cast<size_t>(ny * width_ + nx)];
                    if (n.w > 0.0f) {
                        p = glm::vec4(glm::vec3(n), 0.0f);
                        found = true;
                    }
                }
        }
    // Rows run from the top, four bytes to a pixel; values are clamped and rounded, so 0.5 becomes
    // 128.
    std::vector<uint8_t> out(px.size() * 4);
    for (size_t i = 0; i < px.size(); ++i)
        for (int k = 0; k < 4; ++k)
            out[i * 4 + static_cast<size_t>(k)] =
                static_cast<uint8_t>(std::lround(std::clamp(px[i][k], 0.0f, 1.0f) * 255.0f));
    return out;
}

}  // namespace engine
