// The page: WebGL 2 context, html5 event callbacks and the animation-frame loop.
#include "engine/web/browser/web_page.h"

#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/input/screen.h"
#include "engine/renderer/renderer.h"
#include "engine/runtime/engine.h"

namespace engine {
namespace {

// Emscripten hands each callback the pointer given at registration, which Run sets to `this`, so
// the page must stay at one address while its callbacks are registered.
WebPage& Self(void* self) {
    return *static_cast<WebPage*>(self);
}

// The browser reports whole CSS pixels; the centre of the pixel is where the finger is, as the
// window takes the centre of the window unit under the mouse.
constexpr double PIXEL_CENTRE = 0.5;

}  // namespace

// The loop and the listeners go first, since both hold `this` and a frame draws into the context.
// After a failed creation Open leaves `_context` at 0 and nothing is undone here.
WebPage::~WebPage() {
    if (_context != 0) {
        emscripten_cancel_main_loop();
        emscripten_html5_remove_all_event_listeners();
        emscripten_webgl_destroy_context(_context);
    }
}

bool WebPage::Open(std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    // The drawing buffer's content is undefined once the browser has shown it, so anything that
    // reads pixels back must do so in the same callback as the draw, as Frame does.
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    attributes.enableExtensionsByDefault = EM_TRUE;
    _context = emscripten_webgl_create_context(CANVAS, &attributes);
    if (_context <= 0) {
        error = "this browser cannot make a WebGL 2 context on the page's canvas (error " +
                std::to_string(static_cast<long>(_context)) + ")";
        // A failed creation can return a negative code, which the destructor's test against 0
        // would take for a live context.
        _context = 0;
        return false;
    }
    if (emscripten_webgl_make_context_current(_context) != EMSCRIPTEN_RESULT_SUCCESS) {
        error = "cannot make the WebGL 2 context current";
        return false;
    }
    SyncSize();
    return true;
}

// Sizes the drawing buffer to the canvas's CSS size times the device pixel ratio: 400 x 800 CSS
// pixels at ratio 2 give 800 x 1600, if the cap allows it. Called before Run, it only sets the
// canvas and the translator; with an engine it also sends a Resized event.
void WebPage::SyncSize() {
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size(CANVAS, &cssWidth, &cssHeight);
    cssWidth = std::max(1.0, cssWidth);
    cssHeight = std::max(1.0, cssHeight);
    double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
    // Caps the longer side at MAX_DRAWABLE_SIDE. One ratio serves both sides, so the picture keeps
    // its shape.
    ratio = std::min(ratio, MAX_DRAWABLE_SIDE / std::max(cssWidth, cssHeight));
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    // Setting a canvas's size clears it and makes a new buffer, even when the size is the same.
    if (width != _width || height != _height) {
        emscripten_set_canvas_element_size(CANVAS, width, height);
        _width = width;
        _height = height;
    }
    // Done even when the buffer is unchanged, since the CSS size may still differ: 400 at ratio 2
    // and 800 at ratio 1 both give 800.
    _translator.SetSizes(cssWidth, cssHeight, _width, _height);
    if (_engine != nullptr) {
        WindowEvent resized;
        resized.kind = WindowEventKind::Resized;
        resized.size = Vec2(_width, _height);
        Apply(resized);
    }
}

void WebPage::Apply(const WindowEvent& event) {
    if (_engine != nullptr) {
        ApplyWindowEvent(event, _engine->GetInput(), &_engine->Ui());
    }
}

// Returns once the loop is set up instead of staying inside it. Engine and renderer are kept as
// bare pointers, so they and the page must outlive the loop.
void WebPage::Run(Engine& engine, Renderer& renderer, std::function<void()> afterFrame) {
    _engine = &engine;
    _renderer = &renderer;
    _afterFrame = std::move(afterFrame);
    // Comes after `_engine` is set, so that the engine is told its first size.
    SyncSize();

    emscripten_set_touchstart_callback(CANVAS, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(CANVAS, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(CANVAS, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(CANVAS, this, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(CANVAS, this, EM_TRUE, OnMouse);
    // Moves and releases are heard on the whole window, so a drag that leaves the canvas is still
    // followed and its release is not lost.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnResize);
    emscripten_set_orientationchange_callback(this, EM_FALSE, OnOrientation);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
    EmscriptenVisibilityChangeEvent visibility;
    // A page opened in a background tab gets no change event for that, so the present state goes
    // through the same handler.
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS &&
        visibility.hidden) {
        OnVisibility(EMSCRIPTEN_EVENT_VISIBILITYCHANGE, &visibility, this);
    }
    // 0 frames per second: the browser's animation frames (requestAnimationFrame) pace the loop.
    emscripten_set_main_loop_arg(OnAnimationFrame, this, 0, EM_FALSE);
}

EM_BOOL WebPage::OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    WebPage& page = Self(self);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The event also lists fingers that are down but did not cause it; without this test a
        // held finger would be started or ended again.
        if (!touch.isChanged) {
            continue;
        }
        const double x = static_cast<double>(touch.targetX) + PIXEL_CENTRE;
        const double y = static_cast<double>(touch.targetY) + PIXEL_CENTRE;
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                page.Apply(page._translator.TouchStart(touch.identifier, x, y));
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                page.Apply(page._translator.TouchMove(touch.identifier, x, y));
                break;
            case EMSCRIPTEN_EVENT_TOUCHEND:
                page.Apply(page._translator.TouchEnd(touch.identifier, x, y));
                page.OnGesture();
                break;
            default:
                page.Apply(page._translator.TouchCancel(touch.identifier));
                break;
        }
    }
    // Taken: no scrolling, zooming or mouse events made up from the touches.
    return EM_TRUE;
}

EM_BOOL WebPage::OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    WebPage& page = Self(self);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        // Listened to on the canvas: its coordinates are the canvas's.
        page._mouseOffsetX = static_cast<double>(event->clientX - event->targetX);
        page._mouseOffsetY = static_cast<double>(event->clientY - event->targetY);
    }
    const double x = static_cast<double>(event->clientX) - page._mouseOffsetX + PIXEL_CENTRE;
    const double y = static_cast<double>(event->clientY) - page._mouseOffsetY + PIXEL_CENTRE;
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            page.Apply(page._translator.MouseDown(event->button, x, y));
            page.OnGesture();
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            page.Apply(page._translator.MouseUp(event->button, x, y));
            page.OnGesture();
            break;
        default:
            page.Apply(page._translator.MouseMove(x, y));
            break;
    }
    // Moves and releases over the rest of the page keep their usual meaning.
    return EM_FALSE;
}

void WebPage::OnGesture() {
    if (_engine != nullptr) {
        _audio.OnGesture(_engine->Audio());
    }
}

EM_BOOL WebPage::OnResize(int, const EmscriptenUiEvent*, void* self) {
    Self(self).SyncSize();
    return EM_FALSE;
}

EM_BOOL WebPage::OnOrientation(int, const EmscriptenOrientationChangeEvent*, void* self) {
    Self(self).SyncSize();
    return EM_FALSE;
}

EM_BOOL WebPage::OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    WebPage& page = Self(self);
    const bool hidden = event->hidden != 0;
    // Drops repeated notices, so Paused and Resumed reach the engine in turn.
    if (hidden == page._hidden) {
        return EM_FALSE;
    }
    page._hidden = hidden;
    WindowEvent notice;
    notice.kind = hidden ? WindowEventKind::Paused : WindowEventKind::Resumed;
    if (hidden) {
        // Input cancels every finger on a pause; the page forgets them too.
        page._translator.ForgetFingers();
    }
    // Frame does not call Tick while the page is hidden, so the next Tick may come after a long
    // gap.
    page._pacer.Restart();
    page.Apply(notice);
    return EM_FALSE;
}

void WebPage::OnAnimationFrame(void* self) {
    Self(self).Frame();
}

void WebPage::Frame() {
    if (_hidden || Screen::IsPaused()) {
        return;
    }
    const std::optional<float> seconds =
        _pacer.Tick(emscripten_performance_now(), Screen::TargetFrameRate());
    // No value means this animation frame is skipped whole: no game step, no draw, no
    // `_afterFrame`.
    if (!seconds) {
        return;
    }
    const double started = emscripten_performance_now();
    _gameMilliseconds = 0.0;
    // Each step advances the game by the full `*seconds`, and only the last one is drawn: a count
    // of 4 runs four steps for one picture. `_afterFrame` runs after every step.
    for (int i = 0; i < _framesPerDraw; ++i) {
        const double gameStarted = emscripten_performance_now();
        _engine->Loop().RunFrame(*seconds);
        _gameMilliseconds += emscripten_performance_now() - gameStarted;
        if (i + 1 == _framesPerDraw) {
            _renderer->Render(_engine->GetScene(), _width, _height);
            if (_measuring) {
                uint8_t pixel[4];
                // Reading a pixel back makes the CPU wait until the GPU has drawn, so the time
                // taken below includes the GPU's work.
                glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            }
            ++_frames;
            _frameMilliseconds = emscripten_performance_now() - started;
            // Measured from start to start of drawn frames; the first has no predecessor and
            // reports 0.
            _intervalMilliseconds = _frames > 1 ? started - _lastDrawn : 0.0;
            _lastDrawn = started;
        }
        if (_afterFrame) {
            _afterFrame();
        }
    }
}

void WebPage::SetFramesPerDraw(int count) {
    // With a count of 0 the loop in Frame would neither step the game nor draw.
    _framesPerDraw = std::max(1, count);
}

}  // namespace engine
