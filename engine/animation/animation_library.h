// Loads animation files (clips and controllers) from the assets folder on first use and keeps
// them. Paths are relative to the assets folder and '/'-separated ("animations/arm.json");
// absolute paths, "..", backslashes and paths a link leads outside are refused.
//
// File:  {"clips": [CLIP, ...], "controller": CONTROLLER}     both optional
// CLIP:  {"name": "Lift",                              required, unique in the file
//         "length": 1.5,                               seconds; default: the last key or event
//         "loop": false,
//         "tracks": [{"path": "Arm/Hand",              relative to the animated node; "" itself
//                     "property": "position",          position | rotation | euler | scale
//                     "interpolation": "linear",       linear | constant
//                     "keys": [{"time": 0, "value": [0, 0, 0]}, ...]}],
//                                                      rotation values are [x, y, z, w]; euler
//                                                      values are degrees
//         "events": [{"time": 0.5, "operation": "ShowPart",
//                     "string": "door", "float": 1.0, "int": 2}]}   arguments optional
// CONTROLLER:
//        {"parameters": [{"name": "Go", "type": "trigger"},          trigger | bool | float | int
//                        {"name": "Open", "type": "bool", "default": false}],
//         "states": [{"name": "Idle", "clip": "Idle", "speed": 1}],
//                     clip: a clip of this file, or "animations/other.json#Name"; may be absent
//         "defaultState": "Idle",                                     default: the first state
//         "transitions": [{"from": "Idle",                            a state, or "any"
//                          "to": "Lift",
//                          "conditions": [{"parameter": "Go"},        mode "if" by default
//                                         {"parameter": "Open", "mode": "ifNot"},
//                                         {"parameter": "Speed", "mode": "greater",
//                                          "threshold": 0.5}],
//                          "exitTime": 0.9,                           clip lengths; optional
//                          "duration": 0.25,                          crossfade seconds
//                          "canTransitionToSelf": false}]}            for "any" transitions
// Keys other than these are errors, so that a misspelt key does not pass silently. The field
// reader (field_reader.h) reads the file as it reads every authored file: numbers must fit the
// type they are kept in (times, lengths, speeds, thresholds and "float" in a float; "int" and an
// int parameter's "default" in a 32-bit integer), and a property, interpolation, parameter type
// or mode may also be given by its index in the lists above. A fault is reported as
// "<file>: <JSON pointer>: <what is wrong>", and the whole file is refused.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationClip;
class AnimatorController;
class FieldReader;
struct ControllerDef;

class AnimationLibrary {
public:
    explicit AnimationLibrary(const std::filesystem::path& assetsRoot);
    AnimationLibrary(const AnimationLibrary&) = delete;
    AnimationLibrary& operator=(const AnimationLibrary&) = delete;
    ~AnimationLibrary();

    // The controller of the file at `path`. Null with `error` set when the file is refused,
    // missing, broken or has no controller.
    std::shared_ptr<const AnimatorController> GetController(std::string_view path,
                                                            std::string& error);
    // A clip by "file.json#Name". Null with `error` set on a fault.
    std::shared_ptr<const AnimationClip> GetClip(std::string_view reference, std::string& error);

    size_t LoadedCount() const { return _files.size(); }
    // Forgets every file; clips and controllers in use stay alive with their users.
    void Clear();

private:
    struct File;

    // The loaded file, or null with `error` set. A failed load is remembered, so a broken file
    // is read (and reported) once.
    const File* GetFile(std::string_view path, std::string& error);
    // GetFile for a path not asked for before.
    const File* FindOrLoad(std::string_view path, std::string& error);
    bool CheckPath(std::string_view path, std::string& normalised, std::string& error) const;
    std::unique_ptr<File> Load(const std::string& path, std::string& error);
    // Null after recording a fault in `reader`: a state's clip of another file that is missing.
    std::shared_ptr<AnimatorController> BuildController(const std::string& path,
                                                        const ControllerDef& def, const File& file,
                                                        FieldReader& reader);
    std::shared_ptr<const AnimationClip> ClipOfState(const std::string& name, const File& file,
                                                     std::string& error);

    std::filesystem::path _root;
    std::map<std::string, std::unique_ptr<File>, std::less<>> _files;
    // Paths as callers wrote them -> their file, for paths already checked and loaded: every
    // animator of an instantiated object asks again, and checking a path reads the file system.
    std::map<std::string, const File*, std::less<>> _asked;
    // Files being loaded, outermost first: one met again refers to itself.
    std::vector<std::string> _loading;
};

}  // namespace engine
