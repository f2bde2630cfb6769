// Building and lookups of animator controllers.
#include "engine/animation/animator_controller.h"

#include <algorithm>

#include "engine/animation/animator.h"

namespace engine {

// Builds a controller by appending parameters, states and transitions, and answers the lookups an
// Animator makes while playing. Names are hashed with Animator::StringToHash when added, so the
// searches compare integers and return the first match, or -1. Returned indices stay valid because
// nothing here removes or reorders entries.
int AnimatorController::FindParameter(int hash) const {
    for (size_t i = 0; i < _parameters.size(); ++i) {
        if (_parameters[i].hash == hash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::FindState(int hash) const {
    for (size_t i = 0; i < _states.size(); ++i) {
        if (_states[i].hash == hash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::AddParameter(std::string_view name, AnimatorParameterType type,
                                     float defaultValue) {
    _parameters.push_back(
        AnimatorParameter{std::string(name), Animator::StringToHash(name), type, defaultValue});
    return static_cast<int>(_parameters.size()) - 1;
}

int AnimatorController::AddState(std::string_view name, std::shared_ptr<const AnimationClip> clip,
                                 float speed) {
    _states.push_back(
        AnimatorState{std::string(name), Animator::StringToHash(name), std::move(clip), speed});
    return static_cast<int>(_states.size()) - 1;
}

void AnimatorController::AddTransition(AnimatorTransition transition) {
    // The + 1 shifts state indices up, so transitions from state 2 sit in slot 3. Each slot keeps
    // the order of adding, which is the order in which they are tried.
    const auto slot = static_cast<size_t>(std::max(transition.from, ANY_STATE) + 1);
    if (_transitionsFrom.size() <= slot) {
        _transitionsFrom.resize(slot + 1);
    }
    _transitionsFrom[slot].push_back(static_cast<int>(_transitions.size()));
    _transitions.push_back(std::move(transition));
}

const std::vector<int>& AnimatorController::TransitionsFrom(int from) const {
    // Gives a state without transitions an empty list to refer to that outlives the call.
    static const std::vector<int> NONE;
    const auto slot = static_cast<size_t>(std::max(from, ANY_STATE) + 1);
    return slot < _transitionsFrom.size() ? _transitionsFrom[slot] : NONE;
}

}  // namespace engine
