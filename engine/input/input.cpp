// Input: raw pointer events queued between frames, turned into one phase per finger per frame.
#include "engine/input/input.h"

#include <string>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/input/screen.h"

namespace engine {
namespace {

Input* current = nullptr;

bool IsFinished(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace

Input::~Input() {
    if (current == this) {
        current = nullptr;
    }
}

Input* Input::Current() {
    return current;
}

void Input::MakeCurrent() {
    current = this;
}

void Input::PointerDown(int fingerId, Vec2 position) {
    Push(RawKind::Down, fingerId, position);
}

void Input::PointerMove(int fingerId, Vec2 position) {
    Push(RawKind::Move, fingerId, position);
}

void Input::PointerUp(int fingerId, Vec2 position) {
    Push(RawKind::Up, fingerId, position);
}

void Input::PointerCancel(int fingerId) {
    Push(RawKind::Cancel, fingerId, {});
}

void Input::CancelAll() {
    // Cancels every finger that is still down once the queued events have played: those down at
    // the last frame and those pressed since. A finger cancelled here reads as up afterwards, so
    // none is cancelled twice.
    const auto downAfterQueue = [this](int fingerId, bool down) {
        for (int i = 0; i < _eventCount; ++i) {
            if (_events[i].fingerId != fingerId || _events[i].kind == RawKind::Move) {
                continue;
            }
            down = _events[i].kind == RawKind::Down;
        }
        return down;
    };
    for (int i = 0; i < _touchCount; ++i) {
        const Touch& touch = _slots[i].touch;
        if (!IsFinished(touch.phase) && downAfterQueue(touch.fingerId, true)) {
            PointerCancel(touch.fingerId);
        }
    }
    const int queued = _eventCount;
    for (int i = 0; i < queued; ++i) {
        if (_events[i].kind == RawKind::Down && downAfterQueue(_events[i].fingerId, false)) {
            PointerCancel(_events[i].fingerId);
        }
    }
}

void Input::Push(RawKind kind, int fingerId, Vec2 position) {
    if (kind == RawKind::Move) {
        // Only where a finger ends up between two frames matters, so a move replaces the
        // finger's previous move when nothing else of that finger came in between.
        for (int i = _eventCount - 1; i >= 0; --i) {
            if (_events[i].fingerId == fingerId) {
                if (_events[i].kind == RawKind::Move) {
                    _events[i].position = position;
                    return;
                }
                break;
            }
        }
    }
    if (_eventCount == MAX_PENDING_EVENTS) {
        if (!_overflowReported) {
            _overflowReported = true;
            Log::Warning("Input: more than " + std::to_string(MAX_PENDING_EVENTS) +
                         " pointer events between two frames; the extra ones are dropped");
        }
        return;
    }
    _events[_eventCount++] = RawEvent{kind, fingerId, position};
}

void Input::BeginFrame(float unscaledDeltaTime) {
    _time += unscaledDeltaTime;
    _overflowReported = false;
    RemoveFinished();
    for (int i = 0; i < _touchCount; ++i) {
        Slot& slot = _slots[i];
        slot.frameStartPosition = slot.touch.position;
        slot.touch.phase = TouchPhase::Stationary;
        slot.touch.deltaPosition = Vec2(0.0f);
    }

    // Events that must wait are moved to the front of the queue, in order. Once one event of a
    // finger waits, every later event of that finger waits behind it.
    int kept = 0;
    for (int i = 0; i < _eventCount; ++i) {
        const RawEvent event = _events[i];
        bool waits = false;
        for (int k = 0; k < kept && !waits; ++k) {
            waits = _events[k].fingerId == event.fingerId;
        }
        if (waits || !Apply(event)) {
            _events[kept++] = event;
        }
    }
    _eventCount = kept;

    for (int i = 0; i < _touchCount; ++i) {
        Touch& touch = _slots[i].touch;
        if (touch.phase == TouchPhase::Began) {
            continue;
        }
        touch.deltaPosition = touch.position - _slots[i].frameStartPosition;
        if (touch.phase == TouchPhase::Moved && touch.deltaPosition == Vec2(0.0f)) {
            touch.phase = TouchPhase::Stationary;
        }
    }
    RecogniseGestures(unscaledDeltaTime);
}

void Input::RecogniseGestures(float unscaledDeltaTime) {
    static_assert(MAX_TOUCHES <= GestureRecognizer::MAX_FINGERS);
    // The recogniser reads a plain list of touches; the slots keep more beside each one.
    std::array<Touch, MAX_TOUCHES> touches;
    for (int i = 0; i < _touchCount; ++i) {
        touches[static_cast<size_t>(i)] = _slots[static_cast<size_t>(i)].touch;
    }
    _gestureRecognizer.Update(
        std::span<const Touch>(touches.data(), static_cast<size_t>(_touchCount)), unscaledDeltaTime,
        static_cast<float>(Screen::Width()));
}

bool Input::Apply(const RawEvent& event) {
    if (event.kind == RawKind::Down) {
        return ApplyDown(event);
    }
    Slot* slot = FindSlot(event.fingerId);
    if (slot == nullptr || IsFinished(slot->touch.phase)) {
        // A finger that is not down: a hovering mouse, or late events after a release.
        return true;
    }
    Touch& touch = slot->touch;
    switch (event.kind) {
        case RawKind::Move:
            touch.position = event.position;
            if (touch.phase != TouchPhase::Began) {
                touch.phase = TouchPhase::Moved;
            }
            return true;
        case RawKind::Up:
        case RawKind::Cancel:
            // A touch that began this frame is reported as Began first; it ends next frame.
            if (touch.phase == TouchPhase::Began) {
                return false;
            }
            if (event.kind == RawKind::Up) {
                Finish(*slot, TouchPhase::Ended, event.position);
            } else {
                Finish(*slot, TouchPhase::Canceled, touch.position);
            }
            return true;
        case RawKind::Down:
            break;
    }
    return true;
}

bool Input::ApplyDown(const RawEvent& event) {
    if (Slot* slot = FindSlot(event.fingerId)) {
        if (IsFinished(slot->touch.phase)) {
            // The same finger pressed again after a release: the new touch begins once the
            // ended one has been reported.
            return false;
        }
        Log::Warning("Input: finger " + std::to_string(event.fingerId) +
                     " pressed again without a release; taken as a move");
        Apply(RawEvent{RawKind::Move, event.fingerId, event.position});
        return true;
    }
    if (_touchCount == MAX_TOUCHES) {
        for (int i = 0; i < _touchCount; ++i) {
            if (IsFinished(_slots[i].touch.phase)) {
                // Room frees up when the ended touches are removed next frame.
                return false;
            }
        }
        Log::Warning("Input: more than " + std::to_string(MAX_TOUCHES) + " fingers down; finger " +
                     std::to_string(event.fingerId) + " is ignored");
        return true;
    }

    int tapCount = 1;
    if (_lastTap.valid && _time - _lastTap.time <= MULTI_TAP_SECONDS &&
        glm::distance(event.position, _lastTap.position) <= TAP_SLOP_PIXELS) {
        tapCount = _lastTap.count + 1;
    }
    Slot& slot = _slots[_touchCount++];
    slot.touch = Touch{event.fingerId, TouchPhase::Began, event.position, Vec2(0.0f), tapCount};
    slot.frameStartPosition = event.position;
    slot.startPosition = event.position;
    slot.startTime = _time;
    return true;
}

void Input::Finish(Slot& slot, TouchPhase phase, Vec2 position) {
    slot.touch.phase = phase;
    slot.touch.position = position;
    if (phase == TouchPhase::Ended && _time - slot.startTime <= TAP_MAX_SECONDS &&
        glm::distance(position, slot.startPosition) <= TAP_SLOP_PIXELS) {
        _lastTap = LastTap{true, _time, position, slot.touch.tapCount};
    }
}

Input::Slot* Input::FindSlot(int fingerId) {
    for (int i = 0; i < _touchCount; ++i) {
        if (_slots[i].touch.fingerId == fingerId) {
            return &_slots[i];
        }
    }
    return nullptr;
}

void Input::RemoveFinished() {
    int kept = 0;
    for (int i = 0; i < _touchCount; ++i) {
        if (!IsFinished(_slots[i].touch.phase)) {
            if (kept != i) {
                _slots[kept] = _slots[i];
            }
            ++kept;
        }
    }
    _touchCount = kept;
}

const Touch& Input::GetTouch(int index) const {
    if (index < 0 || index >= _touchCount) {
        // A caller's bug; answer with a touch that reads as gone rather than reading past the
        // list.
        static const Touch NONE{-1, TouchPhase::Canceled, Vec2(0.0f), Vec2(0.0f), 0};
        Log::Error("Input: GetTouch(" + std::to_string(index) + ") with " +
                   std::to_string(_touchCount) + " touches this frame");
        return NONE;
    }
    return _slots[static_cast<size_t>(index)].touch;
}

const Touch* Input::FindTouch(int fingerId) const {
    for (int i = 0; i < _touchCount; ++i) {
        if (_slots[i].touch.fingerId == fingerId) {
            return &_slots[i].touch;
        }
    }
    return nullptr;
}

}  // namespace engine
