// Canvas: registration with the current UiSystem and the scale factor from its scaler.
#include "engine/ui/canvas.h"

#include "engine/scene/scene_node.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Starts at 1, so a sequence of 0 means the canvas was never enabled.
uint64_t nextEnableSequence = 1;

}  // namespace

float Canvas::ScaleFactor(Vec2 screenSize) const {
    if (const CanvasScaler* scaler = Node().GetComponent<CanvasScaler>()) {
        // A disabled scaler counts as none.
        if (scaler->Enabled()) {
            return scaler->ScaleFactor(screenSize);
        }
    }
    return 1.0f;
}

bool Canvas::IsNested() const {
    for (const SceneNode* node = Node().Parent(); node != nullptr; node = node->Parent()) {
        // An ancestor's Canvas counts even while disabled.
        if (node->GetComponent<Canvas>() != nullptr) {
            return true;
        }
    }
    return false;
}

void Canvas::OnEnable() {
    // Renewed on every enable, so switching a canvas off and on puts it above its equals.
    _enableSequence = nextEnableSequence++;
    if (UiSystem* system = UiSystem::CurrentOrWarn("Canvas")) {
        system->RegisterCanvas(*this);
    }
}

void Canvas::OnDisable() {
    // Without a system there is nothing to leave, so no warning is given.
    if (UiSystem* system = UiSystem::Current()) {
        system->UnregisterCanvas(*this);
    }
}

}  // namespace engine
