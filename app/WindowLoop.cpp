/*
 * Sets up SDL video, a window with a GL context and the renderer, then drives the game one frame
 * per pass until a quit event, the runtime, stop() or a finished screenshot ends the loop. Each
 * pass drains the events, matches the fullscreen state and output size, drives the frame, takes
 * any screenshot due and swaps. Teardown runs in reverse order of setup. The returned status is 1
 * when setup or the command line's screenshot fails, otherwise 0.
 */
#include "app/WindowLoop.h"

#include <SDL2/SDL.h>

#include <ctime>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/FrameLimiter.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/BackgroundWriter.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SdlEventHub.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Screen.h"
#include "engine/services/GameServicesStore.h"
#include "game/replay/ReplayPlayer.h"

namespace dirtline {

namespace {

// Plain handles with no destructor, so RunWindowLoop must delete the context and then the window
// on each way out. OpenWindow returns both set or both null, which is why testing the window alone
// is enough.
struct GlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

// A GL 3.3 core context, or GLES 3.0 where that is all there is.
GlWindow OpenWindow(bool offscreen, int width, int height) {
    struct Profile {
        int profile, major, minor;
        const char* name;
    };
    // Tried in order, so GLES is reached only after the core profile fails to give a window or a
    // context.
    const Profile profiles[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "GL 3.3 core"}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "GLES 3.0"}};
    for (const Profile& p : profiles) {
        // Clears what the previous attempt set; the attributes must be in place before
        // SDL_CreateWindow, which picks the pixel format from them.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, p.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, p.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, p.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (offscreen) flags |= SDL_WINDOW_HIDDEN;
        GlWindow w;
        w.window = SDL_CreateWindow("dirtline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!w.window) {
            engine::Log::Warning("Window", std::string("no window with ") + p.name + ": " + SDL_GetError());
            continue;
        }
        w.context = SDL_GL_CreateContext(w.window);
        if (w.context) return w;
        engine::Log::Warning("Window", std::string("no ") + p.name + " context: " + SDL_GetError());
        // The next profile needs a window created with its own attributes, so this one cannot be
        // reused.
        SDL_DestroyWindow(w.window);
    }
    return {};
}

// The stamp is local time to the second, 15 characters plus the terminator, so two shots within
// one second get the same path.
std::string ScreenshotName() {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    return engine::DataFolder::PathOf(engine::Application::persistentDataPath, std::string("screenshot-") + stamp + ".png");
}

}  // namespace

int RunWindowLoop(engine::Runtime& runtime, const LaunchOptions& options, const std::function<bool()>& stop) {
    // --offscreen (and --headless asking for a screenshot) draw with no display at all.
    if (options.offscreen || options.headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::Log::Error("Window", std::string("cannot start SDL video: ") + SDL_GetError());
        return 1;
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // Taken from the driver SDL really started, not from the options, so an offscreen driver
    // chosen through SDL's environment variable also gets the hidden window and fixed time step.
    const bool offscreen = driver == "offscreen";
    GlWindow gl = OpenWindow(offscreen, options.windowWidth, options.windowHeight);
    if (!gl.window) {
        engine::Log::Error("Window", "cannot open a window with a GL 3.3 or GLES 3.0 context on the \"" + driver + "\" video driver");
        SDL_Quit();
        return 1;
    }
    SDL_GL_MakeCurrent(gl.window, gl.context);
    // Asks for vertical sync, and turns it off explicitly where the driver refuses.
    if (!offscreen && SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
    auto& renderer = runtime.Service<engine::GlRenderer>();
    if (!renderer.Initialise()) {
        SDL_GL_DeleteContext(gl.context);
        SDL_DestroyWindow(gl.window);
        SDL_Quit();
        return 1;
    }
    const std::string platform = SDL_GetPlatform();
    engine::Screen::handheld = platform == "Android" || platform == "iOS";
    float dpi = 0.0f;
    if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0 && dpi > 0.0f) engine::Screen::dpi = dpi;
    if (engine::Application::targetFrameRate <= 0) engine::Application::targetFrameRate = 60;

    // The screenshot asked for on the command line, and whether the run ends with it. Its frame
    // is counted as --frames counts, in frames this loop drove: the game's own frame count is
    // set back by a replay opened in the viewer, and would never reach it.
    const int shotFrame = options.screenshotFrame ? *options.screenshotFrame : (options.frames ? *options.frames : 1);
    // With only a screenshot file given, shotFrame is 1 and the run ends after that frame; a frame
    // or time limit keeps the loop going past the shot.
    const bool endAfterShot = !options.screenshotFile.empty() && !options.frames && !options.seconds;
    // Starts true when no file was asked for, which disables both the capture and the error after
    // the loop.
    bool shotTaken = options.screenshotFile.empty();
    bool shotRequested = false;  // F12
    int framesDriven = 0;

    engine::FrameLimiter limiter;
    bool running = true;
    bool fullscreen = false;
    int status = 0;
    auto& hub = runtime.Service<engine::SdlEventHub>();
    while (running && !runtime.quitRequested() && !stop()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            // The hub gets each event first, including the keys handled below.
            hub.Publish(e);
            if (e.type == SDL_QUIT) running = false;
            // Key repeats are skipped, or holding F11 would flip the mode over and over.
            if (e.type == SDL_KEYDOWN && !e.key.repeat) {
                bool altEnter = e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT);
                if (e.key.keysym.sym == SDLK_F11 || altEnter) {
                    fullscreen = !fullscreen;
                    // Kept equal to the local flag, so the check after the event loop does not
                    // apply the same change again.
                    engine::Screen::fullScreen = fullscreen;
                    SDL_SetWindowFullscreen(gl.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                }
                if (e.key.keysym.sym == SDLK_F12) shotRequested = true;
            }
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                runtime.SetApplicationPaused(true);
                // A paused game may be closed without another frame: what it saved lands now.
                engine::GameServicesStore::FlushMain();
                engine::BackgroundWriter::Main().Flush();
            }
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) runtime.SetApplicationPaused(false);
        }
        if (engine::Screen::fullScreen != fullscreen) {  // the game asked through Screen::SetResolution
            fullscreen = engine::Screen::fullScreen;
            SDL_SetWindowFullscreen(gl.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        }
        // Read every frame, so a window resized by the player lays its interface out anew.
        int w = options.windowWidth, h = options.windowHeight;
        // Drawable pixels can outnumber window units on a high-DPI display: 1280 x 720 at double
        // scale gives 2560 x 1440.
        SDL_GL_GetDrawableSize(gl.window, &w, &h);
        renderer.SetOutputSize(w, h);
        // With no display there is nothing to keep pace with: fixed 1/60 s frames, at once.
        double dt = offscreen ? 1.0 / 60.0 : limiter.Wait(engine::Application::targetFrameRate);
        DriveFrame(runtime, dt);
        ++framesDriven;
        // The count is already raised for this frame, so shotFrame 1 means the first frame driven.
        if (!shotTaken && framesDriven >= shotFrame) {
            shotTaken = true;
            // Captured before the swap, which leaves the back buffer undefined. A failed save
            // changes the exit status but does not itself stop the loop.
            if (!renderer.SaveScreenshot(options.screenshotFile)) status = 1;
            if (endAfterShot) running = false;
        }
        if (shotRequested) {
            shotRequested = false;
            renderer.SaveScreenshot(ScreenshotName());
        }
        renderer.Present();
        SDL_GL_SwapWindow(gl.window);
    }
    // Reached when, say, frame 100 was asked for and the window closed after 40.
    if (!shotTaken) {
        engine::Log::Error("Window", "the run ended before frame " + std::to_string(shotFrame) + "; no screenshot written");
        status = 1;
    }
    // GL objects go while the context still exists.
    renderer.Release();
    SDL_GL_DeleteContext(gl.context);
    SDL_DestroyWindow(gl.window);
    SDL_Quit();
    return status;
}

}  // namespace dirtline
