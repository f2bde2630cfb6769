// Reading animation files through the field reader, checking them, and building their clips, then
// the controller whose states name them.
#include "engine/animation/animation_library.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_file.h"
#include "engine/animation/animation_file_check.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/data/field_reader.h"

namespace engine {

// Turns animation files into shared clips and controllers and keeps each result, good or bad,
// under its normalised path until Clear. A request goes through CheckPath and GetFile to Load,
// which parses the JSON, fills the definitions, has them checked and builds the clips before the
// controller. A state may name a clip of another file, so building a controller can come back
// through GetClip to GetFile; the list of files being loaded stops such a chain from running in a
// circle. The build helpers dereference optionals without asking, so they may run only on
// definitions that passed the check.
struct AnimationLibrary::File {
    std::string error;  // non-empty: the load failed with this message
    std::vector<std::shared_ptr<AnimationClip>> clips;
    std::shared_ptr<AnimatorController> controller;
};

namespace {

// Where a state names its clip: the one value a controller can still fail on as it is built.
std::string StateClipPath(size_t state) {
    std::string at = "/controller/states";
    FieldReader::AppendIndex(at, state);
    return at + "/clip";
}

int HashOf(const std::optional<std::string>& name) {
    // The name must be present; the file check has seen to that for each name hashed here.
    return Animator::StringToHash(*name);
}

Vec4 KeyValue(const KeyDef& key, AnimationProperty property) {
    const std::vector<float>& v = *key.value;
    if (property == AnimationProperty::Rotation) {
        // Rotations are stored at unit length: [0, 3, 0, 4] has length 5 and becomes (0, 0.6, 0,
        // 0.8). The check has refused zero quaternions, which cannot be normalised.
        return glm::normalize(Vec4(v[0], v[1], v[2], v[3]));
    }
    // Other properties have three numbers; the fourth component is only filler, so that all keys
    // share one type.
    return Vec4(v[0], v[1], v[2], 0.0f);
}

std::shared_ptr<AnimationClip> BuildClip(const ClipDef& def) {
    auto clip = std::make_shared<AnimationClip>(*def.name);
    float last = 0.0f;  // the latest key or event: the length when none is given
    for (const TrackDef& trackDef : def.tracks) {
        AnimationTrack track{trackDef.path, *trackDef.property, trackDef.interpolation, {}};
        for (const KeyDef& key : trackDef.keys) {
            track.keys.push_back({*key.time, KeyValue(key, track.property)});
            // The maximum is taken over every key, so the length does not depend on the order in
            // which the keys are written.
            last = std::max(last, *key.time);
        }
        clip->AddTrack(std::move(track));
    }
    for (const EventDef& event : def.events) {
        // The inner braces fill AnimationEventArgs by position, so they must follow its order:
        // string, float, int.
        clip->AddEvent(
            {*event.time, *event.operation, {event.stringValue, event.floatValue, event.intValue}});
        last = std::max(last, *event.time);
    }
    // An authored length wins even over a later key. Without one, keys at 0 and 1.5 and an event
    // at 2 give a length of 2; a clip with neither keys nor events gets 0.
    clip->SetLength(def.length.value_or(last));
    clip->SetLoop(def.loop);
    return clip;
}

// Every type is stored as a float: true becomes 1, the int 3 becomes 3.0. Whole numbers are exact
// only up to 16777216 in size; beyond that an int may be rounded.
float DefaultValue(const ParameterDef& def) {
    switch (*def.type) {
        case AnimatorParameterType::Trigger:
        case AnimatorParameterType::Bool:
            return def.flagDefault ? 1.0f : 0.0f;
        case AnimatorParameterType::Int:
            return static_cast<float>(def.intDefault);
        case AnimatorParameterType::Float:
            return def.floatDefault;
    }
    return 0.0f;
}

// States and parameters are turned from names into what the controller's Find methods return, so
// all of them must have been added before the first transition is built.
AnimatorTransition BuildTransition(const TransitionDef& def, const AnimatorController& controller) {
    AnimatorTransition transition;
    transition.from = *def.from == "any" ? ANY_STATE : controller.FindState(HashOf(def.from));
    transition.to = controller.FindState(HashOf(def.to));
    for (const ConditionDef& condition : def.conditions) {
        transition.conditions.push_back({controller.FindParameter(HashOf(condition.parameter)),
                                         condition.mode, condition.threshold});
    }
    // The flag keeps an authored exit time of 0 apart from an absent one. When absent, exitTime
    // keeps the struct's own default.
    transition.hasExitTime = def.exitTime.has_value();
    transition.exitTime = def.exitTime.value_or(transition.exitTime);
    transition.duration = def.duration;
    transition.canTransitionToSelf = def.canTransitionToSelf;
    return transition;
}

}  // namespace

AnimationLibrary::AnimationLibrary(const std::filesystem::path& assetsRoot) {
    std::error_code ec;
    // The root is made absolute and its links are resolved, because CheckPath compares it with
    // paths resolved in the same way. If that fails, the path is used as given.
    _root = std::filesystem::weakly_canonical(std::filesystem::absolute(assetsRoot, ec), ec);
    if (ec) {
        _root = assetsRoot;
    }
}

AnimationLibrary::~AnimationLibrary() = default;

void AnimationLibrary::Clear() {
    // Failures are forgotten too, so a file mended on disk is read again at the next request.
    // Clips and controllers still held through a shared pointer live on, but File pointers from
    // GetFile end here.
    _files.clear();
}

bool AnimationLibrary::CheckPath(std::string_view path, std::string& normalised,
                                 std::string& error) const {
    const std::string quoted = "\"" + std::string(path) + "\"";
    // This comes first because front() below needs at least one character.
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
    // The path is taken apart at each '/', dropping empty parts and ".": "a//./b.json" becomes
    // "a/b.json". Different spellings of one file thus share one entry in the cache.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        const std::string_view part = path.substr(start, end - start);
        // Any ".." is refused, even one that would stay inside, as in "a/../b.json".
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
    // The text alone cannot show where a symbolic link leads, so the path is also resolved on
    // disk. It is outside when the way to it from the root starts with ".." or when there is no
    // such way.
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
    // A failed file is found here as well and gives its first message again, without being read a
    // second time.
    if (auto found = _files.find(normalised); found != _files.end()) {
        if (!found->second->error.empty()) {
            error = found->second->error;
            return nullptr;
        }
        return found->second.get();
    }
    // A file enters the cache only after its load has ended, so meeting it here means that its own
    // states led back to it. A state that names its own file with '#' ends here too.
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
        // The failure is kept as a File with nothing but its message. A non-empty error is what
        // marks it, so every failing path in Load has to set one.
        file = std::make_unique<File>();
        file->error = error;
    }
    const File* loaded = file.get();
    // The entry is looked up only now, since the load may have added other files to the cache. The
    // File is held by pointer and does not move, so `loaded` remains valid.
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
    // A file with clips alone is valid and stays in the cache; it fails only for a caller who
    // wants a controller.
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
    // The reference is split at its first '#': "hero.json#Run" gives "hero.json" and "Run". With
    // nothing before the '#', the empty path is refused by CheckPath.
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
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& parseError) {
        // Every complaint of the parser, not only parse_error: a number too large for a double
        // is out_of_range.
        error = path + ": not valid JSON: " + parseError.what();
        return nullptr;
    }
    FieldReader reader(path, nullptr);
    reader.SetKeyWord("key");
    AnimationFileDef def;
    // The check runs only when reading succeeded, so that it sees completely filled definitions.
    // Either way the message is found in the reader.
    if (!reader.Read(json, "", def) || !AnimationFileCheck(reader).Check(def)) {
        error = reader.Error();
        return nullptr;
    }
    auto file = std::make_unique<File>();
    // The clips must be in the file before the controller is built, because its states look for
    // them there.
    for (const ClipDef& clip : def.clips) {
        file->clips.push_back(BuildClip(clip));
    }
    if (def.controller) {
        file->controller = BuildController(path, *def.controller, *file, reader);
        if (!file->controller) {
            error = reader.Error();
            return nullptr;
        }
    }
    return file;
}

std::shared_ptr<AnimatorController> AnimationLibrary::BuildController(const std::string& path,
                                                                      const ControllerDef& def,
                                                                      const File& file,
                                                                      FieldReader& reader) {
    auto controller = std::make_shared<AnimatorController>(path);
    for (const ParameterDef& parameter : def.parameters) {
        controller->AddParameter(*parameter.name, *parameter.type, DefaultValue(parameter));
    }
    // The index is kept for the fault's JSON path, which points at the clip key of this very
    // state.
    for (size_t i = 0; i < def.states.size(); ++i) {
        const StateDef& state = def.states[i];
        // This stays null for a state that names no clip, which is allowed; a named clip that
        // cannot be found fails the whole file.
        std::shared_ptr<const AnimationClip> clip;
        if (!state.clip.empty()) {
            std::string clipError;
            clip = ClipOfState(state.clip, file, clipError);
            if (!clip) {
                reader.Fail(StateClipPath(i), clipError);
                return nullptr;
            }
        }
        controller->AddState(*state.name, std::move(clip), state.speed);
    }
    // This has to follow the states, as the default is found among those already added.
    if (def.defaultState) {
        controller->SetDefaultState(controller->FindState(HashOf(def.defaultState)));
    }
    for (const TransitionDef& transition : def.transitions) {
        controller->AddTransition(BuildTransition(transition, *controller));
    }
    return controller;
}

std::shared_ptr<const AnimationClip> AnimationLibrary::ClipOfState(const std::string& name,
                                                                   const File& file,
                                                                   std::string& error) {
    // The same test as in the file check, which passes names with a '#' unseen. GetClip may load
    // the other file at this point, while this one is still being loaded.
    if (name.find('#') != std::string::npos) {
        return GetClip(name, error);
    }
    for (const auto& own : file.clips) {
        if (own->Name() == name) {
            return own;
        }
    }
    error = "no clip named \"" + name + "\"";  // the check has ruled this out
    return nullptr;
}

}  // namespace engine
