/*
 * Fits the game's picture into a window and maps window pixels back to game pixels. Fit picks the
 * rectangle; Contains and ToGame then read it.
 */
#include "engine/render/Letterbox.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {
// a * num / den to the nearest whole number, halves up, never below 1.
int Scaled(int a, int num, int den) {
    // Doubling both sides adds the half in whole numbers: 1001 * 3 / 4 is 6010 / 8, giving 751.
    const int64_t v = (static_cast<int64_t>(a) * num * 2 + den) / (static_cast<int64_t>(den) * 2);
    return static_cast<int>(std::max<int64_t>(v, 1));
}
}  // namespace

Letterbox Letterbox::Fit(int windowWidth, int windowHeight) {
    // A window without area skips the shape test; ToGame copes with the empty box.
    if (windowWidth <= 0 || windowHeight <= 0) return {0, 0, std::max(windowWidth, 0), std::max(windowHeight, 0)};
    Letterbox box{0, 0, windowWidth, windowHeight};
    const int64_t w = windowWidth, h = windowHeight;
    // Cross-multiplied to stay exact: 1000 x 1000 gives 3000 < 4000, so the height becomes 750 and
    // y 125.
    if (w * kNarrowestH < h * kNarrowestW) {
        box.height = std::min(windowHeight, Scaled(windowWidth, kNarrowestH, kNarrowestW));  // too tall
    } else if (w * kWidestH > h * kWidestW) {
        box.width = std::min(windowWidth, Scaled(windowHeight, kWidestW, kWidestH));  // too wide
    }
    // An odd spare pixel goes to the right or bottom bar.
    box.x = (windowWidth - box.width) / 2;
    box.y = (windowHeight - box.height) / 2;
    return box;
}

bool Letterbox::Contains(glm::vec2 p) const {
    // Right and bottom edges are outside, unlike in ToGame, whose result can equal gameWidth or
    // gameHeight.
    return p.x >= static_cast<float>(x) && p.y >= static_cast<float>(y) && p.x < static_cast<float>(x + width) &&
           p.y < static_cast<float>(y + height);
}

glm::vec2 Letterbox::ToGame(glm::vec2 p, int gameWidth, int gameHeight) const {
    if (width <= 0 || height <= 0) return {0.0f, 0.0f};
    const glm::vec2 local = glm::clamp(p - glm::vec2(x, y), glm::vec2(0.0f), glm::vec2(width, height));
    return local * glm::vec2(gameWidth, gameHeight) / glm::vec2(width, height);
}

}  // namespace engine
