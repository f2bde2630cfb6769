// The game's page in the browser, in the window's place: a WebGL 2 context on the page's canvas
// (OpenGL ES 3.0 to the renderer), the canvas's touches and mouse as the engine's touches, its
// size kept in step with the page (resizes, orientation changes, the device pixel ratio), pause
// and resume when the tab is hidden and shown again, and the frame loop on the browser's
// animation frames: each one the FramePacer keeps runs the engine's frame with the time it
// lasted, draws the scene at the canvas's drawable size; the after-frame hook runs after each of
// the game's frames. The browser shows the frame when the callback returns. The sound starts at
// the first touch or click (WebAudio), and holds still with the frames while the tab is hidden.
//
// One page per program; the browser build only. The canvas is the element with id "canvas":
// the page's stylesheet gives it its place and size, this class its drawable size.
#pragma once

#include <emscripten/html5.h>

#include <functional>
#include <string>

#include "engine/web/browser/web_audio.h"
#include "engine/web/canvas_events.h"
#include "engine/web/frame_pacer.h"

namespace engine {

class Engine;
class Renderer;

class WebPage {
public:
    static constexpr const char* CANVAS = "#canvas";
    // The drawable is at most this many pixels along its longer side (the reference screen's):
    // a phone's full device pixel ratio would cost fill rate and show no more.
    static constexpr int MAX_DRAWABLE_SIDE = 1920;

    WebPage() = default;
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;
    ~WebPage();

    // Makes the WebGL 2 context current and sizes the canvas. False with a reason.
    bool Open(std::string& error);
    // The drawable size in pixels (valid after Open).
    int Width() const { return _width; }
    int Height() const { return _height; }

    // Starts the frame loop; returns at once (the browser calls back). The engine and the
    // renderer (initialised) are borrowed and must live as long as the page. From now on the
    // canvas's events reach the engine's input.
    void Run(Engine& engine, Renderer& renderer, std::function<void()> afterFrame = {});

    // Frames drawn since Run.
    long long Frames() const { return _frames; }

    // Runs `count` (at least 1) frames of the game for each frame drawn, each as long as the
    // drawn frame: the game goes `count` times as fast, as on a fast-forwarding video, and every
    // frame still takes the page's touches. Tests use it to play a level in less time.
    void SetFramesPerDraw(int count);
    // With `on`, each drawn frame waits for the GL to have drawn it (it reads a pixel back), so
    // that FrameMilliseconds is the whole cost of the frame, the GPU's (or the software
    // rasteriser's) included. For measurements only: it stalls the pipeline.
    void SetMeasuring(bool on) { _measuring = on; }
    // The time the last drawn frame took: the game's frames, the drawing and (when measuring)
    // the wait for the GL.
    double FrameMilliseconds() const { return _frameMilliseconds; }
    // Of that, the time in the game's frames (the rest is drawing).
    double GameMilliseconds() const { return _gameMilliseconds; }
    // From the animation frame of the previous drawn frame to this one's: the frame time the
    // player sees.
    double IntervalMilliseconds() const { return _intervalMilliseconds; }

private:
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
    static EM_BOOL OnResize(int type, const EmscriptenUiEvent* event, void* self);
    static EM_BOOL OnOrientation(int type, const EmscriptenOrientationChangeEvent* event,
                                 void* self);
    static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);
    static void OnAnimationFrame(void* self);

    void Apply(const WindowEvent& event);
    // A touch's end or a mouse button: what a browser lets start the sound.
    void OnGesture();
    // Sets the canvas's drawable size from its size on the page; tells the engine when running.
    void SyncSize();
    void Frame();

    Engine* _engine = nullptr;
    Renderer* _renderer = nullptr;
    std::function<void()> _afterFrame;
    CanvasEventTranslator _translator;
    FramePacer _pacer;
    WebAudio _audio;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE _context = 0;
    int _width = 1;
    int _height = 1;
    // Page x minus canvas x of the mouse when its button went down on the canvas: moves and
    // releases are listened to on the whole window, so that a drag off the canvas still ends.
    double _mouseOffsetX = 0.0;
    double _mouseOffsetY = 0.0;
    bool _hidden = false;
    long long _frames = 0;
    int _framesPerDraw = 1;
    bool _measuring = false;
    double _frameMilliseconds = 0.0;
    double _gameMilliseconds = 0.0;
    double _intervalMilliseconds = 0.0;
    double _lastDrawn = 0.0;
};

}  // namespace engine
