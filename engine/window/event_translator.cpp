// SDL events to engine events: coordinates, finger ids and window notices.
#include "engine/window/event_translator.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

void EventTranslator::SetSizes(int windowWidth, int windowHeight, int drawableWidth,
                               int drawableHeight) {
    // At least one on both axes, because FromWindow and the resize case divide by the window size.
    _windowSize = Vec2(std::max(1, windowWidth), std::max(1, windowHeight));
    _drawableSize = Vec2(std::max(1, drawableWidth), std::max(1, drawableHeight));
}

Vec2 EventTranslator::FromWindow(int x, int y) const {
    // SDL gives the index of the window unit under the mouse, top row first; the engine wants
    // pixels from the bottom-left corner, so take the centre of that unit and flip y.
    const Vec2 scale = _drawableSize / _windowSize;
    // With a 100x100 window and a 200x200 drawable the scale is 2: the top-left unit (0, 0)
    // becomes (1, 199) and the bottom-right one (99, 99) becomes (199, 1).
    return Vec2((static_cast<float>(x) + 0.5f) * scale.x,
                _drawableSize.y - (static_cast<float>(y) + 0.5f) * scale.y);
}

Vec2 EventTranslator::FromNormalised(float x, float y) const {
    // SDL gives finger positions as fractions of the window with y down, so the window size plays
    // no part. On a 1080x1920 drawable, (0.25, 0.25) becomes (270, 1440).
    return Vec2(x * _drawableSize.x, (1.0f - y) * _drawableSize.y);
}

int EventTranslator::FindFinger(int64_t touchId, int64_t sdlFingerId) const {
    for (int i = 0; i < MAX_FINGERS; ++i) {
        const Finger& finger = _fingers[i];
        // Finger ids are matched together with their touch device, as two devices may use the same
        // ones. A lifted finger leaves its old ids in the slot, so `down` must be checked too.
        if (finger.down && finger.touchId == touchId && finger.sdlFingerId == sdlFingerId) {
            return i + 1;
        }
    }
    return 0;
}

WindowEvent EventTranslator::Translate(const SDL_Event& event) {
    // Returned as it is for events that are ignored.
    WindowEvent out;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
                break;
            }
            out.kind = event.type == SDL_MOUSEBUTTONDOWN ? WindowEventKind::MouseDown
                                                         : WindowEventKind::MouseUp;
            out.position = FromWindow(event.button.x, event.button.y);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) {
                break;
            }
            out.kind = WindowEventKind::MouseMove;
            out.position = FromWindow(event.motion.x, event.motion.y);
            break;
        case SDL_FINGERDOWN: {
            const SDL_TouchFingerEvent& touch = event.tfinger;
            // A finger already known as down keeps its id and does not take a second slot.
            int id = FindFinger(touch.touchId, touch.fingerId);
            if (id == 0) {
                // A new finger takes the first free small id; beyond MAX_FINGERS it is ignored
                // (Input keeps no more touches than that either).
                for (int i = 0; i < MAX_FINGERS && id == 0; ++i) {
                    // Ids are reused, lowest first: with fingers 1 and 2 down, lifting 1 gives id
                    // 1 to the next new finger.
                    if (!_fingers[i].down) {
                        _fingers[i] = Finger{true, touch.touchId, touch.fingerId};
                        id = i + 1;
                    }
                }
            }
            if (id != 0) {
                out.kind = WindowEventKind::PointerDown;
                out.fingerId = id;
                out.position = FromNormalised(touch.x, touch.y);
            }
            break;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& touch = event.tfinger;
            const int id = FindFinger(touch.touchId, touch.fingerId);
            // A finger that got no slot stays unknown here, so its moves and its release are
            // dropped as its press was.
            if (id == 0) {
                break;
            }
            const bool up = event.type == SDL_FINGERUP;
            if (up) {
                // Frees the slot for the next finger; `id` still holds the number that this last
                // event reports.
                _fingers[id - 1].down = false;
            }
            out.kind = up ? WindowEventKind::PointerUp : WindowEventKind::PointerMove;
            out.fingerId = id;
            out.position = FromNormalised(touch.x, touch.y);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    // Take the ratio before the window size is overwritten. A 400x800 window with
                    // an 800x1600 drawable has ratio 2, so resizing it to 500x900 reports
                    // 1000x1800.
                    const Vec2 ratio = _drawableSize / _windowSize;
                    _windowSize =
                        Vec2(std::max(1, event.window.data1), std::max(1, event.window.data2));
                    _drawableSize = _windowSize * ratio;
                    out.kind = WindowEventKind::Resized;
                    out.size = _drawableSize;
                    break;
                }
                // One change can bring several of these notices, such as minimising a focused
                // window, and nothing here merges them: the receiver must accept repeated Paused
                // and Resumed events.
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    out.kind = WindowEventKind::Paused;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    out.kind = WindowEventKind::Resumed;
                    break;
                // SDL also sends SDL_QUIT when the last window closes, so Quit can be reported
                // twice.
                case SDL_WINDOWEVENT_CLOSE:
                    out.kind = WindowEventKind::Quit;
                    break;
                default:
                    break;
            }
            break;
        // Mobile systems announce the move to the background through these application events,
        // apart from the window notices above.
        case SDL_APP_WILLENTERBACKGROUND:
            out.kind = WindowEventKind::Paused;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            out.kind = WindowEventKind::Resumed;
            break;
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            out.kind = WindowEventKind::Quit;
            break;
        default:
            break;
    }
    return out;
}

}  // namespace engine
