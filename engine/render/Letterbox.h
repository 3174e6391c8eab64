#pragma once
// The part of a window the game draws in. The game is laid out for landscape shapes from 4:3
// to 12:5 (2.4:1, wide enough for a 2560 x 1080 monitor); a window of any other shape gets the
// largest centred rectangle of the nearest allowed shape, and plain black bars around it.
// A window inside the range is drawn whole, pixel for pixel.
#include <glm/glm.hpp>

namespace engine {

struct Letterbox {
    // From the window's top left, in the window's drawable pixels.
    int x = 0, y = 0;
    int width = 0, height = 0;

    // The narrowest and widest shapes drawn whole, as width : height.
    static constexpr int kNarrowestW = 4, kNarrowestH = 3;
    static constexpr int kWidestW = 12, kWidestH = 5;

    static Letterbox Fit(int windowWidth, int windowHeight);

    bool hasBars(int windowWidth, int windowHeight) const { return width != windowWidth || height != windowHeight; }
    // Whether a window pixel lies inside the game's picture (a point on a bar does not).
    bool Contains(glm::vec2 windowPixel) const;
    // A window pixel as a point of the game's picture of gameWidth x gameHeight pixels (the
    // render size, which may differ from the rectangle's), held to the picture's edge.
    glm::vec2 ToGame(glm::vec2 windowPixel, int gameWidth, int gameHeight) const;

    bool operator==(const Letterbox&) const = default;
};

}  // namespace engine
