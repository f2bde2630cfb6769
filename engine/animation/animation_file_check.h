// Checks an animation file the field reader has filled (animation_file.h) for what its types
// cannot say: required keys, names that must be unique or must name something of the file,
// times and speeds that may not be negative, values whose form depends on another key, and
// transitions that would be taken every frame. The first fault goes to the reader, at the JSON
// path of the value at fault, so that it reads like the reader's own. A file that passes builds
// without a fault of its own; only a clip of another file ("file.json#Name") can still be
// missing, which the library finds out as it builds.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/animation/animation_file.h"

namespace engine {

class FieldReader;

class AnimationFileCheck {
public:
    // Faults are recorded in `reader`, which must outlive the check.
    explicit AnimationFileCheck(FieldReader& reader) : _reader(reader) {}

    // True when neither the reader nor the check found a fault.
    bool Check(const AnimationFileDef& file);

private:
    bool CheckClip(const ClipDef& clip, const std::string& at);
    bool CheckTrack(const TrackDef& track, const std::string& at);
    bool CheckKey(const KeyDef& key, AnimationProperty property, const std::string& at);
    bool CheckEvent(const EventDef& event, std::optional<float> length, const std::string& at);
    bool CheckController(const ControllerDef& controller, const std::vector<ClipDef>& clips);
    bool CheckParameter(const ParameterDef& parameter, const ControllerDef& controller,
                        const std::string& at);
    bool CheckState(const StateDef& state, const ControllerDef& controller,
                    const std::vector<ClipDef>& clips, const std::string& at);
    bool CheckTransition(const TransitionDef& transition, const ControllerDef& controller,
                         const std::string& at);
    bool CheckCondition(const ConditionDef& condition, const ControllerDef& controller,
                        const std::string& at);

    // A required key that is there, given at `at`.
    bool Present(bool present, const std::string& at);
    // A required, non-empty name.
    bool CheckName(const std::optional<std::string>& name, const std::string& at);
    // A required state name (or "any" where `anyAllowed`) that names a state of `controller`.
    bool CheckStateName(const std::optional<std::string>& name, const ControllerDef& controller,
                        bool anyAllowed, const std::string& at);
    // A required time in a clip, not before its start.
    bool CheckTime(const std::optional<float>& time, const std::string& at);
    // `what` ("time", "speed", ...) at `at` is not below zero.
    bool NotNegative(float value, const char* what, const std::string& at);

    FieldReader& _reader;
};

}  // namespace engine
