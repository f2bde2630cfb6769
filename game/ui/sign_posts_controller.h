// Places and shows the tutorial's pointers: one in the 3D scene, one on the screen, and the
// animated swipe hint.
#pragma once

#include <string_view>

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_node.h"
#include "game/ui/tutorial_step_data.h"

namespace game {

// The three nodes are references set from outside and may be empty; showing or hiding an empty one
// does nothing.
class SignPostsController : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "SignPostsController";

    template <class V>
    void VisitFields(V& v) {
        v("_signPost", _signPost);
        v("_signPostUI", _signPostUI);
        v("_animatedSingPosUI", _animatedSingPosUI);
    }

    // The public entry takes an authored step; the private overload of the same name takes a
    // target already resolved and serves the scene pointer alone.
    void ShowSignPosts(const TutorialStepData& step);
    void HideSignPosts();
    void ShowAnimatedSignPost();
    void HideAnimatedSignPost();

private:
    void ShowSignPosts(engine::SceneNode& target, engine::Vec3 scale);
    void ShowUISignPosts(engine::SceneNode& target, engine::Vec3 scale);
    // Static because it works only on the nodes passed in. `other` is the pointer to hide and may
    // be null, while the pointer and target must exist.
    static void ShowPointer(engine::SceneNode& pointer, engine::SceneNode* other,
                            engine::SceneNode& target, engine::Vec3 scale);

    engine::Ref<engine::SceneNode> _signPost;
    engine::Ref<engine::SceneNode> _signPostUI;
    engine::Ref<engine::SceneNode> _animatedSingPosUI;
};

}  // namespace game
