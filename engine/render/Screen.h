#pragma once
// The screen as the game sees it: its size in pixels, its dots per inch (0 when unknown)
// and the render size the game may set. The window (or the headless run) keeps these current.
namespace engine {

struct Screen {
    static inline int width = 1280;
    static inline int height = 720;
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
};

}  // namespace engine
