// The game's window: an SDL2 window with an OpenGL ES 3.0 context (24-bit depth, 8-bit stencil,
// vertical sync when the platform allows it) that stays current on the calling thread while the
// window is open. In offscreen mode SDL's offscreen video driver is used (no display needed) and
// the drawable has exactly the size asked for: that is how headless screenshots are drawn.
//
// One window at a time per process. SDL's video subsystem and the GL driver are started by the
// first Open and stay loaded until the process ends (Close destroys the window and its context
// only); opening offscreen after on-screen, or the reverse, restarts them. Only engine/window
// includes SDL; callers see plain sizes and a poll call.
#pragma once

#include <string>

union SDL_Event;

namespace engine {

struct WindowOptions {
    static constexpr int DEFAULT_WIDTH = 540;  // half the 1080 x 1920 portrait reference
    static constexpr int DEFAULT_HEIGHT = 960;
    static constexpr int MAX_SIZE = 4096;  // per side, in window units

    int width = DEFAULT_WIDTH;  // window units (pixels unless the display scales them)
    int height = DEFAULT_HEIGHT;
    std::string title = "Car Factory";
    bool offscreen = false;  // SDL's offscreen driver: no display, a drawable of exactly this size
    bool resizable = true;   // ignored offscreen
    bool vsync = true;
};

class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // Starts SDL video, makes the window and its GL ES 3.0 context and makes the context current.
    // False with a reason (and nothing left open) when SDL, the window or the context fails.
    bool Open(const WindowOptions& options, std::string& error);
    void Close();
    bool IsOpen() const { return _window != nullptr; }

    // Window units (mouse positions) and drawable pixels (what GL draws into).
    void Size(int& width, int& height) const;
    void DrawableSize(int& width, int& height) const;
    // Whether vertical sync is on: when it is, SwapBuffers waits for the display.
    bool HasVsync() const { return _vsync; }
    bool IsOffscreen() const { return _offscreen; }

    // Shows the frame just drawn. Call once per frame after rendering.
    void SwapBuffers();
    // The next pending SDL event, if any; never blocks.
    bool PollEvent(SDL_Event& event);
    // Waits at most `milliseconds` for an event (used while the game is paused).
    bool WaitEvent(SDL_Event& event, int milliseconds);

private:
    void* _window = nullptr;   // SDL_Window*
    void* _context = nullptr;  // SDL_GLContext
    bool _vsync = false;
    bool _offscreen = false;
};

}  // namespace engine
