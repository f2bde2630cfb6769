// Reading animation files: clips, then the controller whose states name them.
#include "engine/animation/animation_library.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"

namespace engine {

using Json = nlohmann::json;

struct AnimationLibrary::File {
    std::string error;  // non-empty: the load failed with this message
    std::vector<std::shared_ptr<AnimationClip>> clips;
    std::shared_ptr<AnimatorController> controller;
};

namespace {

// The reason for a fault at a JSON pointer; the caller adds the file name.
struct Fault {
    std::string pointer;
    std::string what;
};

std::string Join(const std::string& pointer, std::string_view key) {
    return pointer + "/" + std::string(key);
}

std::string Join(const std::string& pointer, size_t index) {
    return pointer + "/" + std::to_string(index);
}

bool Fail(Fault& fault, std::string pointer, std::string what) {
    fault.pointer = std::move(pointer);
    fault.what = std::move(what);
    return false;
}

bool CheckKeys(const Json& object, const std::string& pointer,
               std::initializer_list<std::string_view> allowed, Fault& fault) {
    if (!object.is_object()) {
        return Fail(fault, pointer, "expected an object");
    }
    for (const auto& item : object.items()) {
        bool known = false;
        for (std::string_view key : allowed) {
            known = known || item.key() == key;
        }
        if (!known) {
            return Fail(fault, Join(pointer, item.key()), "unknown key");
        }
    }
    return true;
}

bool ReadNumber(const Json& object, const std::string& pointer, std::string_view key, float& out,
                Fault& fault) {
    auto found = object.find(key);
    if (found == object.end()) {
        return true;
    }
    if (!found->is_number() || !std::isfinite(found->get<double>())) {
        return Fail(fault, Join(pointer, key), "expected a number");
    }
    out = found->get<float>();
    return true;
}

bool ReadInt(const Json& object, const std::string& pointer, std::string_view key, int& out,
             Fault& fault) {
    auto found = object.find(key);
    if (found == object.end()) {
        return true;
    }
    if (!found->is_number_integer()) {
        return Fail(fault, Join(pointer, key), "expected a whole number");
    }
    out = found->get<int>();
    return true;
}

bool ReadBool(const Json& object, const std::string& pointer, std::string_view key, bool& out,
              Fault& fault) {
    auto found = object.find(key);
    if (found == object.end()) {
        return true;
    }
    if (!found->is_boolean()) {
        return Fail(fault, Join(pointer, key), "expected true or false");
    }
    out = found->get<bool>();
    return true;
}

bool ReadString(const Json& object, const std::string& pointer, std::string_view key,
                std::string& out, Fault& fault, bool required = false) {
    auto found = object.find(key);
    if (found == object.end()) {
        return !required || Fail(fault, Join(pointer, key), "missing");
    }
    if (!found->is_string()) {
        return Fail(fault, Join(pointer, key), "expected a string");
    }
    out = found->get<std::string>();
    return true;
}

template <class E>
bool ReadEnum(const Json& object, const std::string& pointer, std::string_view key, E& out,
              Fault& fault) {
    std::string name;
    if (object.find(key) == object.end()) {
        return true;
    }
    if (!ReadString(object, pointer, key, name, fault)) {
        return false;
    }
    const auto& names = EnumNames<E>::NAMES;
    std::string choices;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            out = static_cast<E>(i);
            return true;
        }
        choices += (i == 0 ? "" : ", ") + std::string(names[i]);
    }
    return Fail(fault, Join(pointer, key),
                "unknown value \"" + name + "\" (one of " + choices + ")");
}

const Json* ReadArray(const Json& object, const std::string& pointer, std::string_view key,
                      Fault& fault, bool& ok) {
    static const Json EMPTY = Json::array();
    auto found = object.find(key);
    if (found == object.end()) {
        return &EMPTY;
    }
    if (!found->is_array()) {
        ok = Fail(fault, Join(pointer, key), "expected an array");
        return nullptr;
    }
    return &*found;
}

bool ReadKey(const Json& json, const std::string& pointer, AnimationProperty property,
             AnimationKey& key, Fault& fault) {
    if (!CheckKeys(json, pointer, {"time", "value"}, fault)) {
        return false;
    }
    if (json.find("time") == json.end()) {
        return Fail(fault, Join(pointer, "time"), "missing");
    }
    if (!ReadNumber(json, pointer, "time", key.time, fault)) {
        return false;
    }
    if (key.time < 0.0f) {
        return Fail(fault, Join(pointer, "time"), "negative time");
    }
    const size_t size = property == AnimationProperty::Rotation ? 4 : 3;
    const std::string valuePointer = Join(pointer, "value");
    auto value = json.find("value");
    if (value == json.end()) {
        return Fail(fault, valuePointer, "missing");
    }
    if (!value->is_array() || value->size() != size) {
        return Fail(fault, valuePointer,
                    "expected " + std::to_string(size) + " numbers" +
                        (size == 4 ? " (a quaternion [x, y, z, w])" : ""));
    }
    for (size_t i = 0; i < size; ++i) {
        const Json& number = (*value)[i];
        if (!number.is_number() || !std::isfinite(number.get<double>())) {
            return Fail(fault, Join(valuePointer, i), "expected a number");
        }
        key.value[static_cast<int>(i)] = number.get<float>();
    }
    if (property == AnimationProperty::Rotation) {
        const float length = glm::length(key.value);
        if (length < 1e-6f) {
            return Fail(fault, valuePointer, "a zero quaternion");
        }
        key.value /= length;
    }
    return true;
}

bool ReadClip(const Json& json, const std::string& pointer, AnimationClip& clip, Fault& fault) {
    if (!CheckKeys(json, pointer, {"name", "length", "loop", "tracks", "events"}, fault)) {
        return false;
    }
    std::string name;
    if (!ReadString(json, pointer, "name", name, fault, true)) {
        return false;
    }
    if (name.empty()) {
        return Fail(fault, Join(pointer, "name"), "empty name");
    }
    clip = AnimationClip(name);
    float length = -1.0f;
    bool loop = false;
    if (!ReadNumber(json, pointer, "length", length, fault) ||
        !ReadBool(json, pointer, "loop", loop, fault)) {
        return false;
    }
    if (json.contains("length") && length < 0.0f) {
        return Fail(fault, Join(pointer, "length"), "negative length");
    }
    float last = 0.0f;  // the latest key or event: the length when none is given
    bool ok = true;
    const Json* tracks = ReadArray(json, pointer, "tracks", fault, ok);
    if (tracks == nullptr) {
        return false;
    }
    for (size_t i = 0; i < tracks->size(); ++i) {
        const Json& item = (*tracks)[i];
        const std::string at = Join(Join(pointer, "tracks"), i);
        if (!CheckKeys(item, at, {"path", "property", "interpolation", "keys"}, fault)) {
            return false;
        }
        AnimationTrack track;
        if (!ReadString(item, at, "path", track.path, fault)) {
            return false;
        }
        if (!item.contains("property")) {
            return Fail(fault, Join(at, "property"), "missing");
        }
        if (!ReadEnum(item, at, "property", track.property, fault) ||
            !ReadEnum(item, at, "interpolation", track.interpolation, fault)) {
            return false;
        }
        const Json* keys = ReadArray(item, at, "keys", fault, ok);
        if (keys == nullptr) {
            return false;
        }
        if (keys->empty()) {
            return Fail(fault, Join(at, "keys"), "a track needs at least one key");
        }
        for (size_t k = 0; k < keys->size(); ++k) {
            AnimationKey key;
            if (!ReadKey((*keys)[k], Join(Join(at, "keys"), k), track.property, key, fault)) {
                return false;
            }
            last = std::max(last, key.time);
            track.keys.push_back(key);
        }
        clip.AddTrack(std::move(track));
    }
    const Json* events = ReadArray(json, pointer, "events", fault, ok);
    if (events == nullptr) {
        return false;
    }
    std::vector<AnimationClipEvent> read;
    for (size_t i = 0; i < events->size(); ++i) {
        const Json& item = (*events)[i];
        const std::string at = Join(Join(pointer, "events"), i);
        if (!CheckKeys(item, at, {"time", "operation", "string", "float", "int"}, fault)) {
            return false;
        }
        AnimationClipEvent event;
        if (!item.contains("time")) {
            return Fail(fault, Join(at, "time"), "missing");
        }
        if (!ReadNumber(item, at, "time", event.time, fault) ||
            !ReadString(item, at, "operation", event.operation, fault, true) ||
            !ReadString(item, at, "string", event.args.stringValue, fault) ||
            !ReadNumber(item, at, "float", event.args.floatValue, fault) ||
            !ReadInt(item, at, "int", event.args.intValue, fault)) {
            return false;
        }
        if (event.time < 0.0f) {
            return Fail(fault, Join(at, "time"), "negative time");
        }
        if (event.operation.empty()) {
            return Fail(fault, Join(at, "operation"), "empty operation name");
        }
        if (length >= 0.0f && event.time > length) {
            return Fail(fault, Join(at, "time"),
                        "time " + std::to_string(event.time) + " is after the clip's end (" +
                            std::to_string(length) + " s): it would never fire");
        }
        last = std::max(last, event.time);
        read.push_back(std::move(event));
    }
    for (AnimationClipEvent& event : read) {
        clip.AddEvent(std::move(event));
    }
    clip.SetLength(length >= 0.0f ? length : last);
    clip.SetLoop(loop);
    return true;
}

}  // namespace

AnimationLibrary::AnimationLibrary(const std::filesystem::path& assetsRoot) {
    std::error_code ec;
    _root = std::filesystem::weakly_canonical(std::filesystem::absolute(assetsRoot, ec), ec);
    if (ec) {
        _root = assetsRoot;
    }
}

AnimationLibrary::~AnimationLibrary() = default;

void AnimationLibrary::Clear() {
    _files.clear();
}

bool AnimationLibrary::CheckPath(std::string_view path, std::string& normalised,
                                 std::string& error) const {
    const std::string quoted = "\"" + std::string(path) + "\"";
    if (path.empty()) {
        error = "an empty animation file path";
        return false;
    }
    if (path.find('\\') != std::string_view::npos || path.front() == '/') {
        error = quoted + ": an animation path must be relative to the assets folder and use '/'";
        return false;
    }
    std::string result;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        const std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            error = quoted + ": \"..\" may not leave the assets folder";
            return false;
        }
        if (!part.empty() && part != ".") {
            result += (result.empty() ? "" : "/") + std::string(part);
        }
        start = end + 1;
    }
    std::error_code ec;
    const auto resolved = std::filesystem::weakly_canonical(_root / result, ec);
    const auto relative = resolved.lexically_relative(_root);
    if (ec || relative.empty() || *relative.begin() == "..") {
        error = quoted + ": leads outside the assets folder";
        return false;
    }
    normalised = std::move(result);
    return true;
}

const AnimationLibrary::File* AnimationLibrary::GetFile(std::string_view path, std::string& error) {
    std::string normalised;
    if (!CheckPath(path, normalised, error)) {
        return nullptr;
    }
    if (auto found = _files.find(normalised); found != _files.end()) {
        if (!found->second->error.empty()) {
            error = found->second->error;
            return nullptr;
        }
        return found->second.get();
    }
    for (const std::string& loading : _loading) {
        if (loading == normalised) {
            error = normalised + ": refers to its own clips through other files";
            return nullptr;
        }
    }
    _loading.push_back(normalised);
    std::unique_ptr<File> file = Load(normalised, error);
    _loading.pop_back();
    if (!file) {
        file = std::make_unique<File>();
        file->error = error;
    }
    const File* loaded = file.get();
    _files[normalised] = std::move(file);
    if (!loaded->error.empty()) {
        error = loaded->error;
        return nullptr;
    }
    return loaded;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::GetController(std::string_view path,
                                                                          std::string& error) {
    const File* file = GetFile(path, error);
    if (file == nullptr) {
        return nullptr;
    }
    if (!file->controller) {
        error = std::string(path) + ": has no \"controller\"";
        return nullptr;
    }
    return file->controller;
}

std::shared_ptr<const AnimationClip> AnimationLibrary::GetClip(std::string_view reference,
                                                               std::string& error) {
    const size_t hash = reference.find('#');
    if (hash == std::string_view::npos) {
        error = "\"" + std::string(reference) + "\": a clip is named \"file.json#ClipName\"";
        return nullptr;
    }
    const std::string_view path = reference.substr(0, hash);
    const std::string_view name = reference.substr(hash + 1);
    const File* file = GetFile(path, error);
    if (file == nullptr) {
        return nullptr;
    }
    for (const auto& clip : file->clips) {
        if (clip->Name() == name) {
            return clip;
        }
    }
    error = std::string(path) + ": has no clip named \"" + std::string(name) + "\"";
    return nullptr;
}

std::unique_ptr<AnimationLibrary::File> AnimationLibrary::Load(const std::string& path,
                                                               std::string& error) {
    std::ifstream stream(_root / path, std::ios::binary);
    if (!stream) {
        error = path + ": cannot be read (missing?)";
        return nullptr;
    }
    std::stringstream text;
    text << stream.rdbuf();
    Json json;
    try {
        json = Json::parse(text.str());
    } catch (const Json::parse_error& parseError) {
        error = path + ": not valid JSON: " + parseError.what();
        return nullptr;
    }
    Fault fault;
    auto fail = [&]() {
        error = path + ": " + (fault.pointer.empty() ? "/" : fault.pointer) + ": " + fault.what;
        return nullptr;
    };
    if (!CheckKeys(json, "", {"clips", "controller"}, fault)) {
        return fail();
    }
    auto file = std::make_unique<File>();
    bool ok = true;
    const Json* clips = ReadArray(json, "", "clips", fault, ok);
    if (clips == nullptr) {
        return fail();
    }
    for (size_t i = 0; i < clips->size(); ++i) {
        auto clip = std::make_shared<AnimationClip>();
        const std::string at = Join(std::string("/clips"), i);
        if (!ReadClip((*clips)[i], at, *clip, fault)) {
            return fail();
        }
        for (const auto& other : file->clips) {
            if (other->Name() == clip->Name()) {
                fault = {Join(at, "name"), "a second clip named \"" + clip->Name() + "\""};
                return fail();
            }
        }
        file->clips.push_back(std::move(clip));
    }

    auto controllerJson = json.find("controller");
    if (controllerJson == json.end()) {
        return file;
    }
    const std::string top = "/controller";
    const Json& c = *controllerJson;
    if (!CheckKeys(c, top, {"parameters", "states", "defaultState", "transitions"}, fault)) {
        return fail();
    }
    auto controller = std::make_shared<AnimatorController>(path);

    const Json* parameters = ReadArray(c, top, "parameters", fault, ok);
    if (parameters == nullptr) {
        return fail();
    }
    for (size_t i = 0; i < parameters->size(); ++i) {
        const Json& item = (*parameters)[i];
        const std::string at = Join(Join(top, "parameters"), i);
        if (!CheckKeys(item, at, {"name", "type", "default"}, fault)) {
            return fail();
        }
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Trigger;
        if (!ReadString(item, at, "name", name, fault, true)) {
            return fail();
        }
        if (!item.contains("type")) {
            fault = {Join(at, "type"), "missing"};
            return fail();
        }
        if (!ReadEnum(item, at, "type", type, fault)) {
            return fail();
        }
        float value = 0.0f;
        if (auto given = item.find("default"); given != item.end()) {
            const bool flag =
                type == AnimatorParameterType::Trigger || type == AnimatorParameterType::Bool;
            if (flag ? !given->is_boolean()
                     : !given->is_number() || !std::isfinite(given->get<double>()) ||
                           (type == AnimatorParameterType::Int && !given->is_number_integer())) {
                fault = {Join(at, "default"), flag ? "expected true or false"
                                              : type == AnimatorParameterType::Int
                                                  ? "expected a whole number"
                                                  : "expected a number"};
                return fail();
            }
            value = flag ? (given->get<bool>() ? 1.0f : 0.0f) : given->get<float>();
        }
        const int hash = Animator::StringToHash(name);
        if (name.empty() || controller->FindParameter(hash) >= 0) {
            fault = {Join(at, "name"), name.empty() ? "empty name"
                                                    : "\"" + name +
                                                          "\" is taken (or its hash is) by an "
                                                          "earlier parameter"};
            return fail();
        }
        controller->AddParameter(name, type, value);
    }

    const Json* states = ReadArray(c, top, "states", fault, ok);
    if (states == nullptr) {
        return fail();
    }
    if (states->empty()) {
        fault = {Join(top, "states"), "a controller needs at least one state"};
        return fail();
    }
    for (size_t i = 0; i < states->size(); ++i) {
        const Json& item = (*states)[i];
        const std::string at = Join(Join(top, "states"), i);
        if (!CheckKeys(item, at, {"name", "clip", "speed"}, fault)) {
            return fail();
        }
        std::string name;
        std::string clipName;
        float speed = 1.0f;
        if (!ReadString(item, at, "name", name, fault, true) ||
            !ReadString(item, at, "clip", clipName, fault) ||
            !ReadNumber(item, at, "speed", speed, fault)) {
            return fail();
        }
        if (name.empty() || controller->FindState(Animator::StringToHash(name)) >= 0) {
            fault = {Join(at, "name"),
                     name.empty()
                         ? "empty name"
                         : "\"" + name + "\" is taken (or its hash is) by an earlier state"};
            return fail();
        }
        if (speed < 0.0f) {
            fault = {Join(at, "speed"), "negative speed (clips play forwards only)"};
            return fail();
        }
        std::shared_ptr<const AnimationClip> clip;
        if (!clipName.empty()) {
            if (clipName.find('#') != std::string::npos) {
                std::string clipError;
                clip = GetClip(clipName, clipError);
                if (!clip) {
                    fault = {Join(at, "clip"), clipError};
                    return fail();
                }
            } else {
                for (const auto& own : file->clips) {
                    if (own->Name() == clipName) {
                        clip = own;
                    }
                }
                if (!clip) {
                    fault = {Join(at, "clip"), "no clip named \"" + clipName +
                                                   "\" in this file (another file's clip is "
                                                   "named \"file.json#Name\")"};
                    return fail();
                }
            }
        }
        controller->AddState(name, std::move(clip), speed);
    }
    auto stateIndex = [&](const Json& object, const std::string& at, std::string_view key,
                          bool allowAny, int& out) {
        std::string name;
        if (!ReadString(object, at, key, name, fault, true)) {
            return false;
        }
        if (allowAny && name == "any") {
            out = ANY_STATE;
            return true;
        }
        out = controller->FindState(Animator::StringToHash(name));
        return out >= 0 || Fail(fault, Join(at, key), "no state named \"" + name + "\"");
    };
    if (c.contains("defaultState")) {
        int index = 0;
        if (!stateIndex(c, top, "defaultState", false, index)) {
            return fail();
        }
        controller->SetDefaultState(index);
    }

    const Json* transitions = ReadArray(c, top, "transitions", fault, ok);
    if (transitions == nullptr) {
        return fail();
    }
    for (size_t i = 0; i < transitions->size(); ++i) {
        const Json& item = (*transitions)[i];
        const std::string at = Join(Join(top, "transitions"), i);
        if (!CheckKeys(item, at,
                       {"from", "to", "conditions", "exitTime", "duration", "canTransitionToSelf"},
                       fault)) {
            return fail();
        }
        AnimatorTransition transition;
        if (!stateIndex(item, at, "from", true, transition.from) ||
            !stateIndex(item, at, "to", false, transition.to) ||
            !ReadNumber(item, at, "duration", transition.duration, fault) ||
            !ReadBool(item, at, "canTransitionToSelf", transition.canTransitionToSelf, fault)) {
            return fail();
        }
        if (transition.duration < 0.0f) {
            fault = {Join(at, "duration"), "negative duration"};
            return fail();
        }
        if (item.contains("exitTime")) {
            transition.hasExitTime = true;
            if (!ReadNumber(item, at, "exitTime", transition.exitTime, fault)) {
                return fail();
            }
            if (transition.exitTime < 0.0f) {
                fault = {Join(at, "exitTime"), "negative exit time"};
                return fail();
            }
        }
        const Json* conditions = ReadArray(item, at, "conditions", fault, ok);
        if (conditions == nullptr) {
            return fail();
        }
        for (size_t k = 0; k < conditions->size(); ++k) {
            const Json& entry = (*conditions)[k];
            const std::string cat = Join(Join(at, "conditions"), k);
            if (!CheckKeys(entry, cat, {"parameter", "mode", "threshold"}, fault)) {
                return fail();
            }
            std::string name;
            AnimatorCondition condition;
            if (!ReadString(entry, cat, "parameter", name, fault, true) ||
                !ReadEnum(entry, cat, "mode", condition.mode, fault) ||
                !ReadNumber(entry, cat, "threshold", condition.threshold, fault)) {
                return fail();
            }
            condition.parameter = controller->FindParameter(Animator::StringToHash(name));
            if (condition.parameter < 0) {
                fault = {Join(cat, "parameter"), "no parameter named \"" + name + "\""};
                return fail();
            }
            using Mode = AnimatorConditionMode;
            using Type = AnimatorParameterType;
            const Type type = controller->Parameters()[condition.parameter].type;
            const Mode mode = condition.mode;
            const bool fits =
                (type == Type::Trigger && mode == Mode::If) ||
                (type == Type::Bool && (mode == Mode::If || mode == Mode::IfNot)) ||
                (type == Type::Float && (mode == Mode::Greater || mode == Mode::Less)) ||
                (type == Type::Int && mode != Mode::If && mode != Mode::IfNot);
            if (!fits) {
                const size_t modeIndex = static_cast<size_t>(mode);
                const size_t typeIndex = static_cast<size_t>(type);
                fault = {Join(cat, "mode"),
                         "mode \"" + std::string(EnumNames<Mode>::NAMES[modeIndex]) +
                             "\" does not apply to the " +
                             std::string(EnumNames<Type>::NAMES[typeIndex]) + " \"" + name + "\""};
                return fail();
            }
            transition.conditions.push_back(condition);
        }
        if (transition.conditions.empty() && !transition.hasExitTime) {
            fault = {at,
                     "a transition needs conditions or an exit time (it would be taken "
                     "every frame)"};
            return fail();
        }
        controller->AddTransition(std::move(transition));
    }
    file->controller = std::move(controller);
    return file;
}

}  // namespace engine
