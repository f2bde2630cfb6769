// Guides a new player through the first level with pointers and gates Play and workstation
// upgrades until the last step has been passed; then records the tutorial as finished.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/core/singleton.h"
#include "game/ui/tutorial_step_data.h"
#include "game/util/serialized_dictionary.h"

namespace game {

class SignPostsController;

class TutorialManager : public Singleton<TutorialManager> {
public:
    static constexpr std::string_view TYPE_NAME = "TutorialManager";

    template <class V>
    void VisitFields(V& v) {
        v("_tutorialData", _tutorialData);
        v("_signPostsController", _signPostsController);
    }

    void ShowTutorial();
    void ShowNextTutorialStep();
    void HideTutorial();
    void ShowSwipeTutorial();
    void FinishSwipeTutorial();
    bool CanStartGame() const { return _currentStep < 4; }
    bool CanUpgardeWorkstation() const { return _currentStep > 3; }
    int32_t CurrentStep() const { return _currentStep; }
    SignPostsController* SignPosts() const;

private:
    void ShowTutorialStep();
    void FinishTutorial();
    // The largest authored step number; -1 without steps.
    int32_t LastStep() const;

    SerializedDictionary<int32_t, TutorialStepData> _tutorialData;
    engine::Ref<SignPostsController> _signPostsController;
    int32_t _currentStep = 0;
};

// Instantiated once, in the manager's source: the lookup may create a manager, which needs every
// type its fields refer to, and callers should not have to include them all.
extern template class Singleton<TutorialManager>;

}  // namespace game
