// The state machine an Animator runs, as authored data: parameters, states (each playing one
// clip at a speed), the default state and the transitions between states. Immutable once built;
// shared by every animator that uses it (AnimationLibrary loads it, code may build one).
//
// Parameters and states are addressed by their name's hash (Animator::StringToHash), computed
// once by the caller. Transitions are checked after the frame's advance, "any state" transitions
// first, then those of the current state, each list in authored order; the first whose
// conditions all hold (and whose exit time has passed, when it has one) is taken. Taking it
// consumes the triggers its conditions name.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/field_traits.h"

namespace engine {

class AnimationClip;

enum class AnimatorParameterType : uint8_t { Trigger, Bool, Float, Int };

template <>
struct EnumNames<AnimatorParameterType> {
    static constexpr std::array<std::string_view, 4> NAMES{"trigger", "bool", "float", "int"};
};

struct AnimatorParameter {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    // The starting value: 0/1 for triggers and bools, the number for floats and ints.
    float defaultValue = 0.0f;
};

// If: a trigger is set or a bool is true. IfNot: a bool is false. Greater/Less: a float or int
// against `threshold`. Equals/NotEquals: an int against `threshold`.
enum class AnimatorConditionMode : uint8_t { If, IfNot, Greater, Less, Equals, NotEquals };

template <>
struct EnumNames<AnimatorConditionMode> {
    static constexpr std::array<std::string_view, 6> NAMES{"if",   "ifNot",  "greater",
                                                           "less", "equals", "notEquals"};
};

struct AnimatorCondition {
    int parameter = -1;  // index into AnimatorController::Parameters()
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorState {
    std::string name;
    int hash = 0;
    std::shared_ptr<const AnimationClip> clip;  // null: the state animates nothing
    float speed = 1.0f;                         // multiplies the clip's time; >= 0
};

inline constexpr int ANY_STATE = -1;

struct AnimatorTransition {
    int from = ANY_STATE;  // index of a state, or ANY_STATE
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    // With an exit time, the transition waits until the state's normalized time (1 = one clip
    // length) reaches `exitTime`.
    bool hasExitTime = false;
    float exitTime = 1.0f;
    // Seconds of crossfade; 0 switches at once.
    float duration = 0.0f;
    // For "any state" transitions: whether it may restart the state it leads to.
    bool canTransitionToSelf = false;
};

class AnimatorController {
public:
    AnimatorController() = default;
    explicit AnimatorController(std::string name) : _name(std::move(name)) {}

    // Where it came from (a file path) for messages.
    const std::string& Name() const { return _name; }
    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    const std::vector<AnimatorState>& States() const { return _states; }
    const std::vector<AnimatorTransition>& Transitions() const { return _transitions; }
    // Indices into Transitions() of those leaving `from` (a state, or ANY_STATE), in order.
    const std::vector<int>& TransitionsFrom(int from) const;
    int DefaultState() const { return _defaultState; }

    // Index of the parameter / state with this hash, or -1.
    int FindParameter(int hash) const;
    int FindState(int hash) const;

    // --- building (before the controller is shared); each returns the new index ---
    int AddParameter(std::string_view name, AnimatorParameterType type, float defaultValue = 0);
    int AddState(std::string_view name, std::shared_ptr<const AnimationClip> clip,
                 float speed = 1.0f);
    void AddTransition(AnimatorTransition transition);
    void SetDefaultState(int index) { _defaultState = index; }

private:
    std::string _name;
    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _transitions;
    // By `from` + 1 (ANY_STATE first), so that an animator checks only what may leave its state.
    std::vector<std::vector<int>> _transitionsFrom;
    int _defaultState = 0;
};

}  // namespace engine
