// What one platform event means to the engine, independent of SDL: a pointer press, move or
// release in engine pixels (origin bottom-left, y up), a new drawable size, the application going
// to the background or coming back, or a request to quit. EventTranslator makes them from SDL
// events, the browser build's CanvasEventTranslator (engine/web) from the page's; ApplyWindowEvent
// hands them to the engine.
#pragma once

#include "engine/math/types.h"

namespace engine {

class Input;
class UiSystem;

enum class WindowEventKind {
    None,  // nothing the engine needs (key presses, other window notices)
    MouseDown,
    MouseMove,
    MouseUp,
    PointerDown,
    PointerMove,
    PointerUp,
    PointerCancel,  // the platform took the finger away (a touch cancelled by the browser)
    Resized,        // `size` is the new drawable size in pixels
    Paused,         // focus lost or minimised: the application is in the background
    Resumed,        // focus back or restored
    Quit,           // the window was closed or the process was asked to stop
};

struct WindowEvent {
    WindowEventKind kind = WindowEventKind::None;
    int fingerId = 0;           // Pointer* only: the small id given to this finger
    Vec2 position{0.0f, 0.0f};  // Mouse* and Pointer*: pixels, origin bottom-left
    Vec2 size{0.0f, 0.0f};      // Resized: pixels
};

// Hands `event` to the engine: pointers to `input`; a resize to Screen::SetSize and, when given,
// the UI system's screen size; a pause cancels every finger (a press must not survive going to
// the background) and calls Screen::NotifyPause(true); a resume calls NotifyPause(false).
// Returns false for Quit (the loop should stop), true otherwise. Called by the window driver
// between frames, for each event it polled.
bool ApplyWindowEvent(const WindowEvent& event, Input& input, UiSystem* ui);

}  // namespace engine
