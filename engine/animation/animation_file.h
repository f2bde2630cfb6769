// An animation file as it is written (the format is in animation_library.h): plain definitions
// that the field reader fills, one struct per kind of JSON object, their fields named as the
// file's keys. A std::optional is a key whose absence means something of its own: a required key
// (AnimationFileCheck reports it missing) or one whose presence switches a feature on (a clip's
// "length", a transition's "exitTime"). Everything the types alone cannot say is checked by
// AnimationFileCheck; AnimationLibrary then builds the clips and the controller.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"

namespace engine {

struct KeyDef {
    std::optional<float> time;
    // Three numbers, or four (a quaternion [x, y, z, w]) on a rotation track.
    std::optional<std::vector<float>> value;

    template <class V>
    void VisitFields(V& v) {
        v("time", time);
        v("value", value);
    }
};

struct TrackDef {
    std::string path;  // relative to the animated node; "" is the node itself
    std::optional<AnimationProperty> property;
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    std::vector<KeyDef> keys;

    template <class V>
    void VisitFields(V& v) {
        v("path", path);
        v("property", property);
        v("interpolation", interpolation);
        v("keys", keys);
    }
};

struct EventDef {
    std::optional<float> time;
    std::optional<std::string> operation;
    std::string stringValue;
    float floatValue = 0.0f;
    int32_t intValue = 0;

    template <class V>
    void VisitFields(V& v) {
        v("time", time);
        v("operation", operation);
        v("string", stringValue);
        v("float", floatValue);
        v("int", intValue);
    }
};

struct ClipDef {
    std::optional<std::string> name;
    std::optional<float> length;  // absent: the time of the last key or event
    bool loop = false;
    std::vector<TrackDef> tracks;
    std::vector<EventDef> events;

    template <class V>
    void VisitFields(V& v) {
        v("name", name);
        v("length", length);
        v("loop", loop);
        v("tracks", tracks);
        v("events", events);
    }
};

struct ParameterDef {
    std::optional<std::string> name;
    std::optional<AnimatorParameterType> type;
    // The starting value takes the form of the type: true/false for triggers and bools, an
    // integer for ints, a number for floats (and while the type is missing, which is a fault).
    bool flagDefault = false;
    int32_t intDefault = 0;
    float floatDefault = 0.0f;

    // The field reader visits fields in this order, so "type" is read when "default" is.
    template <class V>
    void VisitFields(V& v) {
        v("name", name);
        v("type", type);
        switch (type.value_or(AnimatorParameterType::Float)) {
            case AnimatorParameterType::Trigger:
            case AnimatorParameterType::Bool:
                v("default", flagDefault);
                break;
            case AnimatorParameterType::Int:
                v("default", intDefault);
                break;
            case AnimatorParameterType::Float:
                v("default", floatDefault);
                break;
        }
    }
};

struct StateDef {
    std::optional<std::string> name;
    // A clip of this file, or "animations/other.json#Name"; empty: the state animates nothing.
    std::string clip;
    float speed = 1.0f;

    template <class V>
    void VisitFields(V& v) {
        v("name", name);
        v("clip", clip);
        v("speed", speed);
    }
};

struct ConditionDef {
    std::optional<std::string> parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;

    template <class V>
    void VisitFields(V& v) {
        v("parameter", parameter);
        v("mode", mode);
        v("threshold", threshold);
    }
};

struct TransitionDef {
    std::optional<std::string> from;  // a state, or "any"
    std::optional<std::string> to;
    std::vector<ConditionDef> conditions;
    std::optional<float> exitTime;  // in clip lengths; absent: no exit time
    float duration = 0.0f;
    bool canTransitionToSelf = false;

    template <class V>
    void VisitFields(V& v) {
        v("from", from);
        v("to", to);
        v("conditions", conditions);
        v("exitTime", exitTime);
        v("duration", duration);
        v("canTransitionToSelf", canTransitionToSelf);
    }
};

struct ControllerDef {
    std::vector<ParameterDef> parameters;
    std::vector<StateDef> states;
    std::optional<std::string> defaultState;  // absent: the first state
    std::vector<TransitionDef> transitions;

    template <class V>
    void VisitFields(V& v) {
        v("parameters", parameters);
        v("states", states);
        v("defaultState", defaultState);
        v("transitions", transitions);
    }
};

struct AnimationFileDef {
    std::vector<ClipDef> clips;
    std::optional<ControllerDef> controller;

    template <class V>
    void VisitFields(V& v) {
        v("clips", clips);
        v("controller", controller);
    }
};

}  // namespace engine
