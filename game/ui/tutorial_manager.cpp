#include "game/ui/tutorial_manager.h"

#include <cstdlib>

#include "game/ui/sign_posts_controller.h"

// Placeholder bodies: the real ones replace this file.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace game {

void TutorialManager::ShowTutorial() {}
void TutorialManager::ShowNextTutorialStep() {}
void TutorialManager::HideTutorial() {}
void TutorialManager::ShowSwipeTutorial() {}
void TutorialManager::FinishSwipeTutorial() {}
SignPostsController* TutorialManager::SignPosts() const {
    return {};
}
void TutorialManager::ShowTutorialStep() {}
void TutorialManager::FinishTutorial() {}

}  // namespace game
