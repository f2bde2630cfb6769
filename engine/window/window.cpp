// SDL2 window and GL ES 3.0 context.
#include "engine/window/window.h"

#include <SDL.h>

namespace engine {
namespace {

SDL_Window* AsWindow(void* window) {
    return static_cast<SDL_Window*>(window);
}

// SDL video and the GL driver, started by the first Open and kept until the process ends:
// unloading Mesa's driver leaks its one-time allocations (which the leak checker reports) and
// loading it again costs time. Only a change between offscreen and on-screen restarts them.
enum class VideoMode { None, OnScreen, Offscreen };
VideoMode g_videoMode = VideoMode::None;

bool StartVideo(bool offscreen, std::string& error) {
    const VideoMode wanted = offscreen ? VideoMode::Offscreen : VideoMode::OnScreen;
    if (g_videoMode == wanted) {
        return true;
    }
    if (g_videoMode != VideoMode::None) {
        SDL_GL_UnloadLibrary();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        g_videoMode = VideoMode::None;
    }
    // The driver is chosen when video starts, so the hint must come first. A window on a display
    // leaves the choice to SDL (and to SDL_VIDEODRIVER, when the user set it).
    if (offscreen) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    } else {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    // The game installs its own Ctrl-C handling; SDL's would only turn it into a quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        if (!offscreen) {
            error += " (no display? run with --headless, or --headless --screenshot out.png)";
        }
        return false;
    }
    // With no display SDL may settle for a driver that shows nothing; a window nobody can see
    // would look like a hang, so say so instead.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!offscreen && (driver == "offscreen" || driver == "dummy")) {
        error = "no display to open a window on (SDL found only its '" + driver +
                "' video driver); run with --headless, or --headless --screenshot out.png";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        error = std::string("cannot load the OpenGL ES driver: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    g_videoMode = wanted;
    return true;
}

}  // namespace

Window::~Window() {
    Close();
}

bool Window::Open(const WindowOptions& options, std::string& error) {
    Close();
    if (options.width < 1 || options.height < 1 || options.width > WindowOptions::MAX_SIZE ||
        options.height > WindowOptions::MAX_SIZE) {
        error = "window size " + std::to_string(options.width) + "x" +
                std::to_string(options.height) + " is outside 1.." +
                std::to_string(WindowOptions::MAX_SIZE) + " per side";
        return false;
    }
    _offscreen = options.offscreen;
    if (!StartVideo(options.offscreen, error)) {
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable && !options.offscreen) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.width, options.height, flags);
    if (window == nullptr) {
        error = std::string("cannot make the window: ") + SDL_GetError();
        Close();
        return false;
    }
    _window = window;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        error = std::string("cannot make an OpenGL ES 3.0 context: ") + SDL_GetError();
        if (!options.offscreen) {
            error += " (run with --headless to play without drawing)";
        }
        Close();
        return false;
    }
    _context = context;
    if (SDL_GL_MakeCurrent(window, context) != 0) {
        error = std::string("cannot make the GL context current: ") + SDL_GetError();
        Close();
        return false;
    }
    // Offscreen there is no display to wait for; elsewhere ask for vsync and fall back to the
    // driver's frame cap when the platform refuses it.
    _vsync = !options.offscreen && options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!_vsync) {
        SDL_GL_SetSwapInterval(0);
    }
    return true;
}

void Window::Close() {
    if (_context != nullptr) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
        _context = nullptr;
    }
    if (_window != nullptr) {
        SDL_DestroyWindow(AsWindow(_window));
        _window = nullptr;
    }
    _vsync = false;
}

void Window::Size(int& width, int& height) const {
    width = height = 0;
    if (_window != nullptr) {
        SDL_GetWindowSize(AsWindow(_window), &width, &height);
    }
}

void Window::DrawableSize(int& width, int& height) const {
    width = height = 0;
    if (_window != nullptr) {
        SDL_GL_GetDrawableSize(AsWindow(_window), &width, &height);
    }
}

void Window::SwapBuffers() {
    if (_window != nullptr) {
        SDL_GL_SwapWindow(AsWindow(_window));
    }
}

bool Window::PollEvent(SDL_Event& event) {
    return _window != nullptr && SDL_PollEvent(&event) == 1;
}

bool Window::WaitEvent(SDL_Event& event, int milliseconds) {
    return _window != nullptr && SDL_WaitEventTimeout(&event, milliseconds) == 1;
}

}  // namespace engine
