// What an animation file must hold beyond the types of its keys.
#include "engine/animation/animation_file_check.h"

#include <glm/geometric.hpp>

#include "engine/animation/animator.h"
#include "engine/data/field_reader.h"

namespace engine {

namespace {

// Tests a filled animation file in the order in which its parts depend on one another: clips
// first, then the controller's parameters, states, default state and transitions. Each Check
// method builds the JSON path of the value it looks at and hands it down to small shared tests,
// which record a fault in the reader and answer false. That false travels back up through EachItem
// and the && chains, so the walk ends at the first fault. Later steps rely on this: they
// dereference optionals and look up names that earlier steps have already passed.
std::string Key(std::string at, std::string_view key) {
    FieldReader::AppendKey(at, key);
    return at;
}

// Runs `check(item, path)` on each item of the list at `at`, up to the first fault.
template <class T, class Check>
bool EachItem(const std::vector<T>& items, const std::string& at, Check check) {
    // An empty list passes, so a list that needs an item is tested for that by the caller.
    for (size_t i = 0; i < items.size(); ++i) {
        // The path is copied afresh for every item, so that the index is appended to the list's
        // own path and not to the previous item's.
        std::string itemAt = at;
        FieldReader::AppendIndex(itemAt, i);
        if (!check(items[i], itemAt)) {
            return false;
        }
    }
    return true;
}

// The first item before `end` whose name has the hash of `name`, or null. Names are looked up by
// hash, as the animator does, so that two names with one hash are caught here.
template <class T>
const T* FindByHash(const std::vector<T>& items, const std::string& name, const T* end = nullptr) {
    // With `end` left null the whole list is searched, since no item has a null address. With
    // `end` set, it must point into `items` itself: the search stops by address, and a copy of the
    // item would never match.
    const int hash = Animator::StringToHash(name);
    for (const T& item : items) {
        if (&item == end) {
            break;
        }
        // Items without a name are passed over, so the search can run over a list that has not
        // been fully checked yet.
        if (item.name && Animator::StringToHash(*item.name) == hash) {
            return &item;
        }
    }
    return nullptr;
}

// Whether a condition of `mode` can test a parameter of `type`.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    using Mode = AnimatorConditionMode;
    // Triggers and bools take the flag modes, numbers the comparing ones. IfNot is refused for a
    // trigger: a transition can wait for one that is set, not for one that is unset.
    switch (type) {
        case AnimatorParameterType::Trigger:
            return mode == Mode::If;
        case AnimatorParameterType::Bool:
            return mode == Mode::If || mode == Mode::IfNot;
        case AnimatorParameterType::Float:
            return mode == Mode::Greater || mode == Mode::Less;
        case AnimatorParameterType::Int:
            // Int is defined by what it refuses, so a mode added to the enum is accepted for ints
            // at once, while the other types have to be extended by hand.
            return mode != Mode::If && mode != Mode::IfNot;
    }
    return false;
}

// The enum's value is the index into NAMES, so the table must list its names in the order of the
// enumerators, counted from zero.
template <class E>
std::string NameOf(E value) {
    return std::string(EnumNames<E>::NAMES[static_cast<size_t>(value)]);
}

}  // namespace

// The clips go first because the states are checked against their names. The closing Ok() also
// turns the answer false for a fault the reader had recorded before the check began.
bool AnimationFileCheck::Check(const AnimationFileDef& file) {
    const bool clipsOk = EachItem(file.clips, "/clips", [&](const ClipDef& clip, auto& at) {
        if (!CheckClip(clip, at)) {
            return false;
        }
        // Only clips before this one are compared, so of two clips with one name the second is
        // reported. Their names are known to be present, because EachItem has already passed them
        // through CheckClip.
        for (const ClipDef& other : file.clips) {
            if (&other == &clip) {
                return true;
            }
            // Clips are compared by their text and not by hash, as the library also finds them by
            // text.
            if (other.name == clip.name) {
                return _reader.Fail(Key(at, "name"), "a second clip named \"" + *clip.name + "\"");
            }
        }
        return true;
    });
    return clipsOk && (!file.controller || CheckController(*file.controller, file.clips)) &&
           _reader.Ok();
}

// The clip's optional length is handed on to its events as it is, because an absent length sets no
// limit for them.
bool AnimationFileCheck::CheckClip(const ClipDef& clip, const std::string& at) {
    if (!CheckName(clip.name, Key(at, "name")) ||
        (clip.length && !NotNegative(*clip.length, "length", Key(at, "length")))) {
        return false;
    }
    return EachItem(
               clip.tracks, Key(at, "tracks"),
               [&](const TrackDef& track, auto& trackAt) { return CheckTrack(track, trackAt); }) &&
           EachItem(clip.events, Key(at, "events"), [&](const EventDef& event, auto& eventAt) {
               return CheckEvent(event, clip.length, eventAt);
           });
}

bool AnimationFileCheck::CheckTrack(const TrackDef& track, const std::string& at) {
    // The property must be known before the keys are looked at, as it decides how many numbers
    // each key's value needs.
    if (!Present(track.property.has_value(), Key(at, "property"))) {
        return false;
    }
    if (track.keys.empty()) {
        return _reader.Fail(Key(at, "keys"), "a track needs at least one key");
    }
    return EachItem(track.keys, Key(at, "keys"), [&](const KeyDef& key, auto& keyAt) {
        return CheckKey(key, *track.property, keyAt);
    });
}

bool AnimationFileCheck::CheckKey(const KeyDef& key, AnimationProperty property,
                                  const std::string& at) {
    const std::string valueAt = Key(at, "value");
    // A missing value is ruled out here, before the size test below dereferences it.
    if (!CheckTime(key.time, Key(at, "time")) || !Present(key.value.has_value(), valueAt)) {
        return false;
    }
    const bool rotation = property == AnimationProperty::Rotation;
    const size_t size = rotation ? 4 : 3;
    if (key.value->size() != size) {
        return _reader.Fail(valueAt, "expected " + std::to_string(size) + " numbers" +
                                         (rotation ? " (a quaternion [x, y, z, w])" : "") +
                                         ", found " + std::to_string(key.value->size()));
    }
    const std::vector<float>& q = *key.value;
    // The library normalises rotation keys, which would divide by zero for [0, 0, 0, 0]. A
    // quaternion need not have unit length: [0, 0, 0, 2] passes and is scaled later. The size test
    // above has to come first, since four numbers are read here.
    if (rotation && glm::length(Vec4(q[0], q[1], q[2], q[3])) < 1e-6f) {
        return _reader.Fail(valueAt, "a zero quaternion");
    }
    return true;
}

bool AnimationFileCheck::CheckEvent(const EventDef& event, std::optional<float> length,
                                    const std::string& at) {
    const std::string timeAt = Key(at, "time");
    const std::string operationAt = Key(at, "operation");
    if (!CheckTime(event.time, timeAt) || !Present(event.operation.has_value(), operationAt)) {
        return false;
    }
    if (event.operation->empty()) {
        return _reader.Fail(operationAt, "empty operation name");
    }
    // An event exactly at the end is accepted: with a length of 2, time 2 passes and 2.5 fails.
    // Without an authored length no event can be too late, because the clip is then built to last
    // at least until its latest event.
    if (length && *event.time > *length) {
        return _reader.Fail(timeAt, "time " + std::to_string(*event.time) +
                                        " is after the clip's end (" + std::to_string(*length) +
                                        " s): it would never fire");
    }
    return true;
}

bool AnimationFileCheck::CheckController(const ControllerDef& controller,
                                         const std::vector<ClipDef>& clips) {
    const std::string at = "/controller";
    // Parameters are checked before transitions, because a condition reads its parameter's type
    // without asking again whether it is there.
    if (!EachItem(controller.parameters, Key(at, "parameters"),
                  [&](const ParameterDef& parameter, auto& parameterAt) {
                      return CheckParameter(parameter, controller, parameterAt);
                  })) {
        return false;
    }
    // An empty list would pass EachItem, and with no default state given there would be no first
    // state to start in.
    if (controller.states.empty()) {
        return _reader.Fail(Key(at, "states"), "a controller needs at least one state");
    }
    // All states are checked before the default state and the transitions look them up, so a
    // state's own fault is reported before one in a reference to it.
    return EachItem(controller.states, Key(at, "states"),
                    [&](const StateDef& state, auto& stateAt) {
                        return CheckState(state, controller, clips, stateAt);
                    }) &&
           (!controller.defaultState ||
            CheckStateName(controller.defaultState, controller, false, Key(at, "defaultState"))) &&
           EachItem(controller.transitions, Key(at, "transitions"),
                    [&](const TransitionDef& transition, auto& transitionAt) {
                        return CheckTransition(transition, controller, transitionAt);
                    });
}

bool AnimationFileCheck::CheckParameter(const ParameterDef& parameter,
                                        const ControllerDef& controller, const std::string& at) {
    const std::string nameAt = Key(at, "name");
    if (!CheckName(parameter.name, nameAt) ||
        !Present(parameter.type.has_value(), Key(at, "type"))) {
        return false;
    }
    // Passing the parameter itself as the end limits the search to earlier ones. Without it each
    // parameter would find itself and be reported as its own duplicate.
    if (FindByHash(controller.parameters, *parameter.name, &parameter) != nullptr) {
        return _reader.Fail(nameAt, "\"" + *parameter.name +
                                        "\" is taken (or its hash is) by an earlier parameter");
    }
    return true;
}

bool AnimationFileCheck::CheckState(const StateDef& state, const ControllerDef& controller,
                                    const std::vector<ClipDef>& clips, const std::string& at) {
    const std::string nameAt = Key(at, "name");
    if (!CheckName(state.name, nameAt) ||
        !NotNegative(state.speed, "speed (clips play forwards only)", Key(at, "speed"))) {
        return false;
    }
    if (FindByHash(controller.states, *state.name, &state) != nullptr) {
        return _reader.Fail(
            nameAt, "\"" + *state.name + "\" is taken (or its hash is) by an earlier state");
    }
    // A '#' marks a clip of another file. It is left alone here, since this check sees only the
    // clips of its own file.
    if (state.clip.empty() || state.clip.find('#') != std::string::npos) {
        return true;  // no clip, or another file's, looked up as the controller is built
    }
    for (const ClipDef& clip : clips) {
        if (clip.name == state.clip) {
            return true;
        }
    }
    return _reader.Fail(Key(at, "clip"), "no clip named \"" + state.clip +
                                             "\" in this file (another file's clip is named "
                                             "\"file.json#Name\")");
}

bool AnimationFileCheck::CheckTransition(const TransitionDef& transition,
                                         const ControllerDef& controller, const std::string& at) {
    // Only `from` may be "any": a transition can leave whichever state is playing, but it has to
    // lead to one particular state.
    if (!CheckStateName(transition.from, controller, true, Key(at, "from")) ||
        !CheckStateName(transition.to, controller, false, Key(at, "to")) ||
        !NotNegative(transition.duration, "duration", Key(at, "duration")) ||
        (transition.exitTime &&
         !NotNegative(*transition.exitTime, "exit time", Key(at, "exitTime")))) {
        return false;
    }
    if (!EachItem(transition.conditions, Key(at, "conditions"),
                  [&](const ConditionDef& condition, auto& conditionAt) {
                      return CheckCondition(condition, controller, conditionAt);
                  })) {
        return false;
    }
    // An exit time of 0 counts as given, because the test is for the key's presence and not for
    // its value.
    if (transition.conditions.empty() && !transition.exitTime) {
        return _reader.Fail(
            at, "a transition needs conditions or an exit time (it would be taken every frame)");
    }
    return true;
}

bool AnimationFileCheck::CheckCondition(const ConditionDef& condition,
                                        const ControllerDef& controller, const std::string& at) {
    const std::string parameterAt = Key(at, "parameter");
    if (!Present(condition.parameter.has_value(), parameterAt)) {
        return false;
    }
    const ParameterDef* parameter = FindByHash(controller.parameters, *condition.parameter);
    if (parameter == nullptr) {
        return _reader.Fail(parameterAt, "no parameter named \"" + *condition.parameter + "\"");
    }
    // The parameter's type has a value by now: CheckController lets no transition be checked until
    // every parameter has passed.
    if (!ModeFits(condition.mode, *parameter->type)) {
        return _reader.Fail(Key(at, "mode"),
                            "mode \"" + NameOf(condition.mode) + "\" does not apply to the " +
                                NameOf(*parameter->type) + " \"" + *condition.parameter + "\"");
    }
    return true;
}

bool AnimationFileCheck::Present(bool present, const std::string& at) {
    // The fault is recorded only when the left side is false, and Fail's own result then becomes
    // the answer. The other small tests are built the same way.
    return present || _reader.Fail(at, "missing");
}

bool AnimationFileCheck::CheckName(const std::optional<std::string>& name, const std::string& at) {
    // A missing name and an empty one get different messages. The order also keeps the empty test
    // from dereferencing an absent name.
    return Present(name.has_value(), at) && (!name->empty() || _reader.Fail(at, "empty name"));
}

bool AnimationFileCheck::CheckStateName(const std::optional<std::string>& name,
                                        const ControllerDef& controller, bool anyAllowed,
                                        const std::string& at) {
    if (!Present(name.has_value(), at)) {
        return false;
    }
    // The word "any" is tried before the states, as it is when the transition is built, so both
    // places read it alike.
    return (anyAllowed && *name == "any") || FindByHash(controller.states, *name) != nullptr ||
           _reader.Fail(at, "no state named \"" + *name + "\"");
}

bool AnimationFileCheck::CheckTime(const std::optional<float>& time, const std::string& at) {
    return Present(time.has_value(), at) && NotNegative(*time, "time", at);
}

bool AnimationFileCheck::NotNegative(float value, const char* what, const std::string& at) {
    // Zero passes, and so does -0. A NaN fails, because every comparison with it is false; writing
    // the test as `value < 0` would let it through.
    return value >= 0.0f || _reader.Fail(at, std::string("negative ") + what);
}

}  // namespace engine
