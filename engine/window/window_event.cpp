// Delivery of translated platform events to input, screen and UI.
#include "engine/window/window_event.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/ui/ui_system.h"

namespace engine {

// Routes one translated event by its kind to the input, the static Screen or the UI, and keeps no
// state between calls. Every kind but Quit leaves the switch for the shared return of true, so the
// result can serve directly as a loop's keep-running condition.
bool ApplyWindowEvent(const WindowEvent& event, Input& input, UiSystem* ui) {
    switch (event.kind) {
        case WindowEventKind::None:
            break;
        case WindowEventKind::MouseDown:
            input.MouseDown(event.position);
            break;
        case WindowEventKind::MouseMove:
            input.MouseMove(event.position);
            break;
        case WindowEventKind::MouseUp:
            input.MouseUp(event.position);
            break;
        case WindowEventKind::PointerDown:
            input.PointerDown(event.fingerId, event.position);
            break;
        case WindowEventKind::PointerMove:
            input.PointerMove(event.fingerId, event.position);
            break;
        case WindowEventKind::PointerUp:
            input.PointerUp(event.fingerId, event.position);
            break;
        case WindowEventKind::PointerCancel:
            // Only the finger id is passed on; a cancel ignores the event's position.
            input.PointerCancel(event.fingerId);
            break;
        case WindowEventKind::Resized:
            // Rounds to the nearest pixel, since a bare cast would truncate: 1279.6 becomes 1280,
            // not 1279.
            Screen::SetSize(static_cast<int>(std::lround(event.size.x)),
                            static_cast<int>(std::lround(event.size.y)));
            // Without a UI only Screen learns the size; with one, it gets the unrounded floats.
            if (ui != nullptr) {
                ui->SetScreenSize(event.size);
            }
            break;
        case WindowEventKind::Paused:
            // Runs before the notification, so the cancel has been issued by the time Screen hears
            // of the pause.
            input.CancelAll();
            Screen::NotifyPause(true);
            break;
        case WindowEventKind::Resumed:
            Screen::NotifyPause(false);
            break;
        case WindowEventKind::Quit:
            return false;
    }
    return true;
}

}  // namespace engine
