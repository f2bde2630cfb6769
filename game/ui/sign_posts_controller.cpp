/*
 * Puts a tutorial pointer on a target node and shows it. A step's signPostOnUI flag picks the
 * screen pointer or the scene pointer; both go through ShowPointer, which hides the other one and
 * sets position and scale. The screen pointer is then placed a second time by its rectangle. The
 * animated hint is switched on its own, and HideSignPosts clears all three.
 */
#include "game/ui/sign_posts_controller.h"

#include "engine/ui/rect_transform.h"

namespace game {
namespace {

void SetActive(const engine::Ref<engine::SceneNode>& node, bool state) {
    if (engine::SceneNode* target = node.Get()) {
        target->SetActive(state);
    }
}

// Finds the nearest ancestor with a rectangle, passing over plain nodes between. The search starts
// above the node, so its own rectangle is never returned.
engine::RectTransform* ParentRect(const engine::SceneNode& node) {
    for (engine::SceneNode* parent = node.Parent(); parent != nullptr; parent = parent->Parent()) {
        if (auto* rect = parent->GetComponent<engine::RectTransform>()) {
            return rect;
        }
    }
    return nullptr;
}

// Screen-space elements are placed by their rectangles, not by their transforms: a pointer on a
// rectangle is anchored at its parent's corner and moved onto the centre of the target's last
// laid-out rectangle.
void PlaceRectOn(engine::SceneNode& pointer, const engine::SceneNode& target) {
    auto* pointerRect = pointer.GetComponent<engine::RectTransform>();
    const auto* targetRect = target.GetComponent<engine::RectTransform>();
    if (pointerRect == nullptr || targetRect == nullptr) {
        return;
    }
    const engine::RectTransform* parent = ParentRect(pointer);
    const engine::Vec2 origin = parent != nullptr ? parent->Rect().min : engine::Vec2(0.0f);
    pointerRect->SetAnchors(engine::Vec2(0.0f), engine::Vec2(0.0f));
    // The last term corrects for the pivot, so that the pointer's centre and not its pivot lands
    // on the target. With a target centre of (300, 200), origin (0, 0), pivot (0.5, 0) and size
    // (100, 80), the correction is (0, -40) and the anchored position (300, 160).
    pointerRect->SetAnchoredPosition(targetRect->Rect().Center() - origin +
                                     (pointerRect->Pivot() - engine::Vec2(0.5f)) *
                                         pointerRect->SizeDelta());
}

}  // namespace

void SignPostsController::ShowSignPosts(const TutorialStepData& step) {
    engine::SceneNode* target = step.signPostPosition.Get();
    // A step whose target is absent changes nothing, so a pointer already showing stays where it
    // was.
    if (target == nullptr) {
        return;
    }
    if (step.signPostOnUI) {
        ShowUISignPosts(*target, step.signPostScale);
    } else {
        ShowSignPosts(*target, step.signPostScale);
    }
}

void SignPostsController::HideSignPosts() {
    SetActive(_signPost, false);
    SetActive(_signPostUI, false);
    SetActive(_animatedSingPosUI, false);
}

void SignPostsController::ShowAnimatedSignPost() {
    SetActive(_animatedSingPosUI, true);
}

void SignPostsController::HideAnimatedSignPost() {
    SetActive(_animatedSingPosUI, false);
}

void SignPostsController::ShowSignPosts(engine::SceneNode& target, engine::Vec3 scale) {
    if (engine::SceneNode* pointer = _signPost.Get()) {
        ShowPointer(*pointer, _signPostUI.Get(), target, scale);
    }
}

void SignPostsController::ShowUISignPosts(engine::SceneNode& target, engine::Vec3 scale) {
    if (engine::SceneNode* pointer = _signPostUI.Get()) {
        ShowPointer(*pointer, _signPost.Get(), target, scale);
        // This has to follow ShowPointer, which writes the node's position and would undo the
        // placement by rectangle. When either node has no rectangle, the position from ShowPointer
        // stands.
        PlaceRectOn(*pointer, target);
    }
}

void SignPostsController::ShowPointer(engine::SceneNode& pointer, engine::SceneNode* other,
                                      engine::SceneNode& target, engine::Vec3 scale) {
    if (other != nullptr) {
        other->SetActive(false);
    }
    pointer.SetActive(true);
    pointer.SetPosition(target.Position());
    // A zero scale in the step means the pointer's normal size.
    pointer.SetLocalScale(scale == engine::Vec3(0.0f) ? engine::Vec3(1.0f) : scale);
}

}  // namespace game
