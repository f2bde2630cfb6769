#include "game/ui/sign_posts_controller.h"

#include <cstdlib>

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

void SignPostsController::ShowSignPosts(const TutorialStepData& step) {}
void SignPostsController::HideSignPosts() {}
void SignPostsController::ShowAnimatedSignPost() {}
void SignPostsController::HideAnimatedSignPost() {}
void SignPostsController::ShowSignPosts(engine::SceneNode& target, engine::Vec3 scale) {}
void SignPostsController::ShowUISignPosts(engine::SceneNode& target, engine::Vec3 scale) {}
void SignPostsController::ShowPointer(engine::SceneNode& pointer, engine::SceneNode* other,
                                      engine::SceneNode& target, engine::Vec3 scale) {}

}  // namespace game
