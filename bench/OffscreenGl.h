#pragma once
// A hidden 1280 x 720 window with a GL 3.3 core context through SDL's offscreen driver, for the
// benchmarks that draw. ready() is false (with the benchmark marked skipped) when the machine
// has no such driver or context; the destructor closes what was opened.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

namespace bench {

class OffscreenGl {
public:
    explicit OffscreenGl(benchmark::State& state) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            state.SkipWithError("no SDL offscreen video driver");
            return;
        }
        initialised_ = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        window_ = SDL_CreateWindow("bench", 0, 0, 1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        context_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
        if (!context_) state.SkipWithError("no GL 3.3 context offscreen");
    }
    ~OffscreenGl() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        if (initialised_) SDL_Quit();
    }
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    bool ready() const { return context_ != nullptr; }
    SDL_Window* window() const { return window_; }

private:
    bool initialised_ = false;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

}  // namespace bench
