#pragma once
// The screen as the game sees it: its size in pixels, its dots per inch (0 when unknown)
// and the render size the game may set. The window (or the headless run) keeps these current.
//
// The screen is the window's letterbox (engine/render/Letterbox.h), not the whole window: a
// window too tall or too wide for the game's layouts shows the game in a centred rectangle.
#include "engine/render/Letterbox.h"

namespace engine {

struct Screen {
    // The game's picture: the render size, which is the letterbox's size unless the game set one.
    static inline int width = 1280;
    static inline int height = 720;
    // The whole window's drawable size, bars included.
    static inline int windowWidth = 1280;
    static inline int windowHeight = 720;
    static inline float dpi = 96.0f;
    // A phone or tablet screen, held in the hand; a desktop monitor is not, however large.
    static inline bool handheld = false;
    // The size the game asked to render at; 0 means the window's size.
    static inline int requestedWidth = 0;
    static inline int requestedHeight = 0;
    static inline bool fullScreen = false;
    static void SetResolution(int w, int h, bool full) {
        requestedWidth = w;
        requestedHeight = h;
        fullScreen = full;
    }
    // Where the game's picture lies in the window.
    static Letterbox letterbox() { return Letterbox::Fit(windowWidth, windowHeight); }
    // A window of this drawable size: the screen becomes its letterbox (or the asked render size).
    static void SetWindowSize(int w, int h) {
        windowWidth = w;
        windowHeight = h;
        const Letterbox box = letterbox();
        width = requestedWidth > 0 ? requestedWidth : box.width;
        height = requestedHeight > 0 ? requestedHeight : box.height;
    }
};

}  // namespace engine
