#include "app/WindowLoop.h"

#include <SDL2/SDL.h>

#include "engine/core/Application.h"
#include "engine/core/FrameLimiter.h"
#include "engine/core/Log.h"
#include "engine/platform/SdlEventHub.h"
#include "engine/render/Screen.h"

namespace dirtline {

namespace {

// A plain side view of every active object, until the renderer draws the real scene.
void DrawSideView(SDL_Renderer* renderer, engine::Runtime& runtime, int width, int height) {
    SDL_SetRenderDrawColor(renderer, 120, 170, 215, 255);
    SDL_RenderClear(renderer);
    const float pixelsPerMetre = static_cast<float>(width) / 44.0f;
    auto toScreen = [&](glm::vec3 p) {
        return SDL_FPoint{width * 0.5f + p.x * pixelsPerMetre, height * 0.7f - p.y * pixelsPerMetre};
    };
    for (engine::GameObject* o : runtime.RootObjects()) {
        if (!o->activeInHierarchy() || o->name == "Main Camera") continue;
        glm::vec3 p = o->transform().position();
        glm::vec3 s = o->transform().lossyScale();
        SDL_FPoint c = toScreen(p);
        SDL_FRect r{c.x - s.x * pixelsPerMetre * 0.5f, c.y - s.y * pixelsPerMetre * 0.5f, s.x * pixelsPerMetre,
                    s.y * pixelsPerMetre};
        if (o->name == "Ground")
            SDL_SetRenderDrawColor(renderer, 110, 80, 50, 255);
        else
            SDL_SetRenderDrawColor(renderer, 40, 40, 45, 255);
        SDL_RenderFillRectF(renderer, &r);
        glm::vec3 spoke = o->transform().TransformPoint({0.5f, 0.0f, 0.0f});
        SDL_FPoint e = toScreen(spoke);
        SDL_SetRenderDrawColor(renderer, 230, 230, 230, 255);
        SDL_RenderDrawLineF(renderer, c.x, c.y, e.x, e.y);
    }
    SDL_RenderPresent(renderer);
}

}  // namespace

int RunWindowLoop(engine::Runtime& runtime, const LaunchOptions& options, const std::function<bool()>& stop) {
    (void)options;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::Log::Error("Window", std::string("cannot start SDL video: ") + SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("dirtline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        engine::Log::Error("Window", std::string("cannot open the window: ") + SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (engine::Application::targetFrameRate <= 0) engine::Application::targetFrameRate = 60;

    engine::FrameLimiter limiter;
    bool running = true;
    bool fullscreen = false;
    while (running && !runtime.quitRequested() && !stop()) {
        SDL_Event e;
        auto& hub = runtime.Service<engine::SdlEventHub>();
        while (SDL_PollEvent(&e)) {
            hub.Publish(e);
            if (e.type == SDL_QUIT) running = false;
            if (e.type == SDL_KEYDOWN) {
                bool altEnter = e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT);
                if (e.key.keysym.sym == SDLK_F11 || altEnter) {
                    fullscreen = !fullscreen;
                    SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                }
            }
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) runtime.SetApplicationPaused(true);
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) runtime.SetApplicationPaused(false);
        }
        double dt = limiter.Wait(engine::Application::targetFrameRate);
        runtime.Frame(dt);
        int w = 1280, h = 720;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        engine::Screen::width = w;
        engine::Screen::height = h;
        if (renderer) DrawSideView(renderer, runtime, w, h);
    }
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace dirtline
