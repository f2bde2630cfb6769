// A pressable area: the hit element (Image, TextLabel with raycastTarget) on the button's node or
// below it. A press starts when a pointer goes down on it while it is interactable; the click
// (OnClick) comes when that pointer is released over the same button, if it is still active,
// enabled and interactable. Released elsewhere, cancelled, or not interactable: no click. The
// UiSystem routes pointers (PointerDown / PointerUp / PointerCancel).
//
// Looks: the renderer multiplies the colours of the button's subtree by `disabledTint` while it
// is not interactable (greyed and half transparent unless authored otherwise: a screen that draws
// its own disabled look authors white), and darkens it while it is pressed.
#pragma once

#include <string_view>

#include "engine/core/event.h"
#include "engine/math/types.h"
#include "engine/scene/component.h"

namespace engine {

class Button : public Component {
public:
    static constexpr std::string_view TYPE_NAME = "Button";

    Button() = default;
    // A copy is not pressed (and, as Event copies do, has no listeners).
    Button(const Button& other)
        : Component(other),
          _interactable(other._interactable),
          _disabledTint(other._disabledTint) {}

    static constexpr Vec4 DEFAULT_DISABLED_TINT{0.6f, 0.6f, 0.6f, 0.5f};

    template <class V>
    void VisitFields(V& v) {
        v("interactable", _interactable);
        v("disabledTint", _disabledTint);
    }

    // Raised on a click, after the press has ended (IsPressed is false in the handler). A
    // handler that removes the button uses Scene::Destroy (end of frame), not DestroyImmediate:
    // the event being raised belongs to the button.
    Event<> OnClick;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    Vec4 DisabledTint() const { return _disabledTint; }
    void SetDisabledTint(Vec4 tint) { _disabledTint = tint; }
    // Held down by at least one pointer.
    bool IsPressed() const { return _pressCount > 0; }

protected:
    void OnDisable() override { _pressCount = 0; }

private:
    friend class UiSystem;

    void Press() { ++_pressCount; }
    void Release() {
        if (_pressCount > 0) {
            --_pressCount;
        }
    }

    bool _interactable = true;
    Vec4 _disabledTint = DEFAULT_DISABLED_TINT;
    int _pressCount = 0;
};

}  // namespace engine
