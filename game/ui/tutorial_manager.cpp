/*
 * Steps through the authored tutorial by a single counter, _currentStep. ShowTutorial starts it at
 * 0, each ShowNextTutorialStep moves it on and shows that step's pointer, and passing the last
 * step reports completion to GameManager. Once GameManager says the tutorial is completed, both
 * calls do nothing.
 */
#include "game/ui/tutorial_manager.h"

#include <algorithm>

#include "game/core/game_manager.h"
#include "game/ui/sign_posts_controller.h"

namespace game {

template class Singleton<TutorialManager>;
namespace {

// Without a GameManager the tutorial counts as not completed, so its steps still run.
bool HasCompletedTutorial() {
    const GameManager* manager = GameManager::Instance();
    return manager != nullptr && manager->HasCompletedTutorial();
}

}  // namespace

void TutorialManager::ShowTutorial() {
    if (HasCompletedTutorial()) {
        return;
    }
    _currentStep = 0;
    if (SignPostsController* signPosts = SignPosts()) {
        signPosts->HideSignPosts();
    }
    ShowTutorialStep();
}

void TutorialManager::ShowNextTutorialStep() {
    if (HasCompletedTutorial()) {
        return;
    }
    // Moving from step 3 to 4 flips both gates in the header: CanStartGame turns false and
    // CanUpgardeWorkstation true. With steps 0 to 5 authored, reaching 6 finishes the tutorial;
    // with none, the first call does.
    ++_currentStep;
    if (_currentStep > LastStep()) {
        FinishTutorial();
    } else {
        ShowTutorialStep();
    }
}

// Hides the pointers but keeps _currentStep, so the gates stay as they were.
void TutorialManager::HideTutorial() {
    if (SignPostsController* signPosts = SignPosts()) {
        signPosts->HideSignPosts();
    }
}

void TutorialManager::ShowSwipeTutorial() {
    if (SignPostsController* signPosts = SignPosts()) {
        signPosts->ShowAnimatedSignPost();
    }
}

void TutorialManager::FinishSwipeTutorial() {
    if (SignPostsController* signPosts = SignPosts()) {
        signPosts->HideAnimatedSignPost();
    }
}

SignPostsController* TutorialManager::SignPosts() const {
    return _signPostsController.Get();
}

void TutorialManager::ShowTutorialStep() {
    SignPostsController* signPosts = SignPosts();
    const auto step = _tutorialData.find(_currentStep);
    // Authored steps run from 0 without gaps; a missing one shows nothing.
    if (signPosts != nullptr && step != _tutorialData.end()) {
        signPosts->ShowSignPosts(step->second);
    }
}

void TutorialManager::FinishTutorial() {
    _currentStep = 0;
    if (SignPostsController* signPosts = SignPosts()) {
        signPosts->HideSignPosts();
    }
    if (GameManager* manager = GameManager::Instance()) {
        manager->OnTutorialCompleted();
    }
}

int32_t TutorialManager::LastStep() const {
    int32_t last = -1;
    for (const auto& [step, data] : _tutorialData) {
        last = std::max(last, step);
    }
    return last;
}

}  // namespace game
