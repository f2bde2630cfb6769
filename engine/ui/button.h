// A pressable area: the hit element (Image, TextLabel with raycastTarget) on the button's node or
// below it. A press starts when a pointer goes down on it while it is interactable; the click
// (OnClick) comes when that pointer is released over the same button, if it is still active,
// enabled and interactable. Released elsewhere, cancelled, or not interactable: no click. The
// UiSystem routes pointers (PointerDown / PointerUp / PointerCancel).
#pragma once

#include <string_view>

#include "engine/core/event.h"
#include "engine/scene/component.h"

namespace engine {

class Button : public Component {
public:
    static constexpr std::string_view TYPE_NAME = "Button";

    Button() = default;
    // A copy is not pressed (and, as Event copies do, has no listeners).
    Button(const Button& other) : Component(other), _interactable(other._interactable) {}

    template <class V>
    void VisitFields(V& v) {
        v("interactable", _interactable);
    }

    // Raised on a click, after the press has ended (IsPressed is false in the handler). A
    // handler that removes the button uses Scene::Destroy (end of frame), not DestroyImmediate:
    // the event being raised belongs to the button.
    Event<> OnClick;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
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
    int _pressCount = 0;
};

}  // namespace engine
