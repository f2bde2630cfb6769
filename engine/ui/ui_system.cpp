// UiSystem: text animations and layout each frame, hit tests and pointer presses.
#include "engine/ui/ui_system.h"

#include <string>

#include "engine/core/log.h"
#include "engine/scene/scene_node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_animation.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_layout.h"

namespace engine {
namespace {

// A plain pointer, not an owner: MakeCurrent sets it, and the destructor clears it if it still
// points to the system being destroyed.
UiSystem* current = nullptr;
bool warnedNoSystem = false;

// Room kept up front so that registering and pressing do not allocate in a running game.
constexpr size_t RESERVED_CANVASES = 16;
constexpr size_t RESERVED_ANIMATIONS = 64;
constexpr size_t RESERVED_PRESSES = 10;

bool TakesPart(const SceneNode& node) {
    return node.ActiveInHierarchy() && !node.IsBeingDestroyed();
}

template <class T>
void DropDead(std::vector<Ref<T>>& list) {
    // The survivors keep their relative order, but their indices shift, so this runs before a walk
    // over the list and not during one.
    std::erase_if(list, [](const Ref<T>& entry) { return !entry.IsAlive(); });
}

template <class T>
void Add(std::vector<Ref<T>>& list, T& item) {
    // Registering the same object twice leaves one entry, so an animation advances once per frame
    // and a canvas is laid out once.
    for (const Ref<T>& entry : list) {
        if (entry.Get() == &item) {
            return;
        }
    }
    list.emplace_back(item);
}

template <class T>
void Remove(std::vector<Ref<T>>& list, T& item) {
    for (Ref<T>& entry : list) {
        if (entry.Get() == &item) {
            entry.Reset();
        }
    }
}

}  // namespace

UiSystem::UiSystem() {
    _canvases.reserve(RESERVED_CANVASES);
    _animations.reserve(RESERVED_ANIMATIONS);
    _presses.reserve(RESERVED_PRESSES);
}

UiSystem::~UiSystem() {
    // Buttons still held are released so that they do not stay pressed after the system is gone. A
    // button destroyed meanwhile gives null and is skipped.
    for (Press& press : _presses) {
        if (Button* button = press.button.Get()) {
            button->Release();
        }
    }
    // Another system may have become current since; destroying this one must then leave that one
    // in place.
    if (current == this) {
        current = nullptr;
    }
}

UiSystem* UiSystem::Current() {
    return current;
}

void UiSystem::MakeCurrent() {
    current = this;
}

UiSystem* UiSystem::CurrentOrWarn(std::string_view who) {
    // The flag is not reset, so later calls return null silently, whoever asks.
    if (current == nullptr && !warnedNoSystem) {
        warnedNoSystem = true;
        Log::Warning(std::string(who) +
                     ": no UiSystem is current; user-interface components do nothing");
    }
    return current;
}

void UiSystem::Update(float unscaledDeltaTime) {
    DropDead(_animations);
    // Animations enabled by a callback during this loop wait for the next frame.
    const size_t count = _animations.size();
    // Walk by index and not by iterator: a callback that enables an animation appends to the list,
    // which can move its storage.
    for (size_t i = 0; i < count; ++i) {
        // Looked up at its turn, because a callback earlier in the loop may have unregistered or
        // destroyed this animation.
        TextAnimation* animation = _animations[i].Get();
        if (animation != nullptr && animation->IsActiveAndEnabled()) {
            animation->Advance(unscaledDeltaTime);
        }
    }
    RebuildLayout();
}

void UiSystem::RebuildLayout() {
    DropDead(_canvases);
    for (const Ref<Canvas>& entry : _canvases) {
        Canvas* canvas = entry.Get();
        // A nested canvas is laid out as part of the outermost canvas above it; starting from it
        // as well would place it as if it were outermost.
        if (canvas != nullptr && canvas->IsActiveAndEnabled() && !canvas->IsNested()) {
            UiLayout::LayoutCanvas(*canvas, _screenSize);
        }
    }
}

void UiSystem::SortCanvases() {
    // Insertion sort: stable, in place, and quick on the few, nearly sorted canvases.
    auto below = [](const Ref<Canvas>& a, const Ref<Canvas>& b) {
        const Canvas* ca = a.Get();
        const Canvas* cb = b.Get();
        // Empty entries sort below live ones, and two empty ones count as equal, which keeps the
        // ordering consistent. They gather at the front, the end that HitTest reaches last.
        if (ca == nullptr || cb == nullptr) {
            return ca == nullptr && cb != nullptr;
        }
        if (ca->SortingOrder() != cb->SortingOrder()) {
            return ca->SortingOrder() < cb->SortingOrder();
        }
        return ca->EnableSequence() < cb->EnableSequence();
    };
    // Orders 0, 5, 2 become 0, 2, 5: the last entry moves down past 5 and stops at 0. Equal
    // entries are not swapped.
    for (size_t i = 1; i < _canvases.size(); ++i) {
        for (size_t j = i; j > 0 && below(_canvases[j], _canvases[j - 1]); --j) {
            std::swap(_canvases[j], _canvases[j - 1]);
        }
    }
}

UiElement* UiSystem::HitTest(Vec2 screenPoint) {
    // Sorted at the time of the test, so canvases registered or reordered since the last one take
    // their right place.
    SortCanvases();
    // The test comes before the decrement, so the unsigned index ends at 0 without wrapping: three
    // canvases are visited as 2, 1, 0.
    for (size_t i = _canvases.size(); i-- > 0;) {
        Canvas* canvas = _canvases[i].Get();
        if (canvas == nullptr || !canvas->IsActiveAndEnabled() || !canvas->IsScreenSpace() ||
            canvas->IsNested()) {
            continue;
        }
        if (UiElement* hit = HitTestNode(canvas->Node(), screenPoint)) {
            return hit;
        }
    }
    return nullptr;
}

UiElement* UiSystem::HitTestNode(SceneNode& node, Vec2 screenPoint) {
    // Returning here cuts off the whole subtree, not just this node.
    if (!TakesPart(node) || !CanvasGroup::BlocksRaycastsOn(node)) {
        return nullptr;
    }
    // Children draw over their parent, later siblings over earlier ones.
    for (size_t i = node.ChildCount(); i-- > 0;) {
        // Children are asked before this node's own rectangle is checked, so a child that sticks
        // out of its parent can still be hit.
        if (UiElement* hit = HitTestNode(node.Child(i), screenPoint)) {
            return hit;
        }
    }
    const RectTransform* rect = node.GetComponent<RectTransform>();
    // A node without a RectTransform cannot be hit itself, though its children were tested above.
    if (rect == nullptr || !rect->ScreenRect().Contains(screenPoint)) {
        return nullptr;
    }
    // With several elements on one node, the one added last is preferred.
    for (size_t i = node.ComponentCount(); i-- > 0;) {
        auto* element = dynamic_cast<UiElement*>(&node.ComponentAt(i));
        if (element != nullptr && element->IsActiveAndEnabled() && element->RaycastTarget()) {
            return element;
        }
    }
    return nullptr;
}

Button* UiSystem::ButtonFor(const UiElement& element) {
    // Starts at the element's own node, so a label inside a button finds that button. A disabled
    // button does not end the search; an enabled one further up can still answer.
    for (SceneNode* node = &element.Node(); node != nullptr; node = node->Parent()) {
        if (Button* button = node->GetComponent<Button>()) {
            if (button->IsActiveAndEnabled()) {
                return button;
            }
        }
    }
    return nullptr;
}

bool UiSystem::CanBePressed(const Button& button) {
    return button.Interactable() && CanvasGroup::AllowsInteraction(button.Node());
}

// The result points into _presses and is valid only until a press is added or removed.
UiSystem::Press* UiSystem::FindPress(int pointerId) {
    for (Press& press : _presses) {
        if (press.pointerId == pointerId) {
            return &press;
        }
    }
    return nullptr;
}

bool UiSystem::IsPointerTaken(int pointerId) const {
    for (const Press& press : _presses) {
        if (press.pointerId == pointerId) {
            return true;
        }
    }
    return false;
}

bool UiSystem::PointerDown(int pointerId, Vec2 screenPoint) {
    // Ending an earlier press first keeps at most one entry per pointer id, which FindPress relies
    // on.
    PointerCancel(pointerId);
    UiElement* hit = HitTest(screenPoint);
    if (hit == nullptr) {
        return false;
    }
    Press press{pointerId, {}};
    // A button that is not interactable still takes the pointer: it covers what is behind it.
    Button* button = ButtonFor(*hit);
    if (button != nullptr && CanBePressed(*button)) {
        button->Press();
        press.button = button;
    }
    // Stored even with an empty button, so that the pointer counts as taken and its PointerUp
    // returns true.
    _presses.push_back(press);
    return true;
}

bool UiSystem::PointerUp(int pointerId, Vec2 screenPoint) {
    Press* found = FindPress(pointerId);
    if (found == nullptr) {
        return false;
    }
    // Read the button before the last press overwrites the entry. The press is gone from the list
    // before the click events are raised, so a handler that asks about this pointer finds it free.
    Button* button = found->button.Get();
    *found = _presses.back();
    _presses.pop_back();
    if (button == nullptr) {
        return true;
    }
    // Release comes before the checks below, so a button disabled while held still gets the
    // Release that matches its Press.
    button->Release();
    // Checked again because the button or a CanvasGroup above it may have changed since the
    // pointer went down.
    if (!button->IsActiveAndEnabled() || !CanBePressed(*button)) {
        return true;
    }
    UiElement* hit = HitTest(screenPoint);
    // Buttons are compared, not elements: pressing on a button's label and letting go on its
    // background still clicks. Sliding off and back on clicks too.
    if (hit != nullptr && ButtonFor(*hit) == button) {
        OnButtonClicked.Raise(*button);
        button->OnClick.Raise();
    }
    return true;
}

void UiSystem::PointerCancel(int pointerId) {
    Press* found = FindPress(pointerId);
    if (found == nullptr) {
        return;
    }
    if (Button* button = found->button.Get()) {
        button->Release();
    }
    *found = _presses.back();
    _presses.pop_back();
}

void UiSystem::RegisterCanvas(Canvas& canvas) {
    Add(_canvases, canvas);
}

void UiSystem::UnregisterCanvas(Canvas& canvas) {
    // The emptied entry stays until the next RebuildLayout; the loops over the canvases skip it
    // until then.
    Remove(_canvases, canvas);
}

void UiSystem::RegisterAnimation(TextAnimation& animation) {
    Add(_animations, animation);
}

void UiSystem::UnregisterAnimation(TextAnimation& animation) {
    Remove(_animations, animation);
}

}  // namespace engine
