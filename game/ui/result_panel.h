// The panel at the end of a delivery: on success it counts the income up and then adds it to the
// money through a callback, and offers Continue; on failure it offers Restart. Each opening
// replays every tween animation of the panel's body from the start (the body's pop, and those of
// the look shown: the stars, the wreck badge), and the income's parts show on success only.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/unshared.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_node.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"

namespace game {

class ResultPanel : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "ResultPanel";
    static constexpr float CONTINUE_DELAY = 1.5f;
    static constexpr float SCRAMBLE_TIME = 1.0f;

    template <class V>
    void VisitFields(V& v) {
        v("_resultsUI", _resultsUI);
        v("_moneyText", _moneyText);
        v("_continueButton", _continueButton);
        v("_successUI", _successUI);
        v("_restartButton", _restartButton);
        v("_failUI", _failUI);
        v("_incomeUI", _incomeUI);
    }

    void ShowSuccess(int64_t totalIncome, std::function<void()> onComplete);
    void ShowFail();
    void Hide();
    void ScrambleText();

protected:
    void Awake() override;

private:
    void Continue();
    void Restart();
    void Open();
    engine::TweenAnimation* ResultsAnimation() const;
    void PlayResultsAnimation();
    void SetIncomeShown(bool shown);

    engine::Ref<engine::SceneNode> _resultsUI;
    engine::Ref<engine::TextLabel> _moneyText;
    engine::Ref<engine::Button> _continueButton;
    engine::Ref<engine::SceneNode> _successUI;
    engine::Ref<engine::Button> _restartButton;
    engine::Ref<engine::SceneNode> _failUI;
    std::vector<engine::Ref<engine::SceneNode>> _incomeUI;
    int64_t _totalIncome = 0;
    std::function<void()> _onComplete;
    bool _opening = false;
    // Shows Continue and starts the count, 1.5 s after a success opens.
    engine::Unshared<engine::Tween> _continueDelay;
    // Hands the income over when the count ends; not stopped by Hide.
    engine::Unshared<engine::Tween> _incomeCall;
};

}  // namespace game
