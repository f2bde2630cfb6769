// The per-node animation state machine: parameters, states, crossfades and pose writing.
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_system.h"
#include "engine/core/log.h"
#include "engine/math/rotation.h"
#include "engine/scene/scene_node.h"

namespace engine {
namespace {

// Runs a small state machine for one node and writes the resulting pose into the scene nodes its
// clips animate. Awake, or a controller set later, leads to Restart, which fills _values from the
// defaults and enters the default state; from then on the frame steps advance times, take
// transitions and write poses. Those steps index the controller's states without checks, so they
// need a controller and a current state of 0 or more. Setters only change _values, which
// TakeTransition reads later. _current and _next hold the two sides of a crossfade, and _next
// counts only while _fading is set.
constexpr int TRIGGER = 1 << static_cast<int>(AnimatorParameterType::Trigger);
constexpr int BOOL = 1 << static_cast<int>(AnimatorParameterType::Bool);
constexpr int FLOAT = 1 << static_cast<int>(AnimatorParameterType::Float);
constexpr int INT = 1 << static_cast<int>(AnimatorParameterType::Int);

// Shared by all animators and not reset here, so one warning appears in total and it names only
// the first animator that was enabled without a system.
bool warnedNoSystem = false;

// The vector carries x, y, z, w while the constructor takes w first. Normalizing matters because
// slerp expects unit quaternions: (0, 0, 0, 2) becomes the identity rotation.
Quat ToQuat(Vec4 v) {
    return glm::normalize(Quat(v.w, v.x, v.y, v.z));
}

// True the first time `what` is reported in `reported`, so that a fault met every frame is
// logged once.
bool FirstReport(std::vector<std::string>& reported, std::string_view what) {
    if (std::find(reported.begin(), reported.end(), what) != reported.end()) {
        return false;
    }
    reported.emplace_back(what);
    return true;
}

}  // namespace

// The runtime members are left at their defaults. _system in particular stays null, so destroying
// a copy that was not enabled cannot unregister anything, and _woke stays false, so the copy's own
// Awake builds its playback.
Animator::Animator(const Animator& other)
    : Component(other),
      _controllerPath(other._controllerPath),
      _speed(other._speed),
      _culling(other._culling),
      _controller(other._controller),
      _controllerFromCode(other._controllerFromCode),
      _overrides(other._overrides) {}

Animator::~Animator() {
    if (_system != nullptr) {
        _system->Unregister(*this);
    }
}

// The hash is taken byte by byte. The cast to uint8_t keeps bytes above 127 from being
// sign-extended where char is signed, which would change the id between platforms. The result may
// be negative ("a" gives -468965076), so the sign of an id says nothing about whether it is valid.
int Animator::StringToHash(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

std::string Animator::Describe() const {
    return "Animator on '" + Node().Name() + "'";
}

// --- controller ---

void Animator::Awake() {
    // From here on SetControllerPath and SetController act at once; before this they only store
    // what they are given.
    _woke = true;
    if (!_controllerFromCode) {
        LoadController();
    } else {
        // LoadController would begin by dropping _controller, so a controller given in code goes
        // straight to Restart.
        Restart();
    }
}

void Animator::OnEnable() {
    AnimatorSystem* system = AnimatorSystem::Current();
    if (system == nullptr) {
        if (!warnedNoSystem) {
            warnedNoSystem = true;
            Log::Warning(Describe() + ": no animator system is current; animators stay still");
        }
        return;
    }
    system->Register(*this);
}

void Animator::OnDisable() {
    if (_system != nullptr) {
        _system->Unregister(*this);
    }
}

void Animator::OnDestroy() {
    if (_system != nullptr) {
        _system->Unregister(*this);
    }
}

void Animator::LoadController() {
    // Dropped before the attempt, so that a failed load or an empty path leaves no earlier
    // controller playing.
    _controller.reset();
    if (!_controllerPath.empty()) {
        AnimatorSystem* system = AnimatorSystem::Current();
        if (system == nullptr) {
            Log::Warning(Describe() + ": no animator system is current to load \"" +
                         _controllerPath + "\"");
        } else {
            std::string error;
            _controller = system->Library().GetController(_controllerPath, error);
            if (!_controller) {
                Log::Error(Describe() + ": " + error + "; the animator stays still");
            }
        }
    }
    // Reached on failure too: with no controller, Restart clears the playing state and the
    // parameter values that belonged to the old one.
    Restart();
}

void Animator::SetControllerPath(std::string path) {
    _controllerPath = std::move(path);
    // Hands precedence back to the file; otherwise Awake would skip loading the new path.
    _controllerFromCode = false;
    if (_woke) {
        LoadController();
    }
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    _controllerFromCode = true;
    if (_woke) {
        Restart();
    }
}

// Safe to call with or without a controller. The serial is raised here as well as in Enter, so a
// restart that ends without a state is still noticed; it can therefore rise by two, and only a
// difference in it has meaning.
void Animator::Restart() {
    _values.clear();
    _fading = false;
    _next.state = -1;
    _next.clip.reset();
    ++_stateSerial;
    // With nothing to play, state -1 marks the playback as idle for InfoOf and SetOverrideClips.
    // _values stays empty, so Parameter turns down every id.
    if (!_controller || _controller->States().empty()) {
        _current.state = -1;
        _current.clip.reset();
        _current.targets.clear();
        return;
    }
    // _values runs parallel to Parameters(): the index FindParameter returns is used for both.
    for (const AnimatorParameter& parameter : _controller->Parameters()) {
        _values.push_back(parameter.defaultValue);
    }
    const int count = static_cast<int>(_controller->States().size());
    // Must come before Enter, whose Bind fills the targets that are given room here.
    ReserveTargets();
    // An index out of range is pulled to the nearest state: with 3 states, 5 becomes 2 and -2
    // becomes 0.
    Enter(_current, std::clamp(_controller->DefaultState(), 0, count - 1), 0.0);
}

void Animator::ReserveTargets() {
    size_t tracks = 0;
    const int count = static_cast<int>(_controller->States().size());
    for (int state = 0; state < count; ++state) {
        if (const std::shared_ptr<const AnimationClip> clip = ClipFor(state)) {
            tracks = std::max(tracks, clip->Tracks().size());
        }
    }
    // Both sides need the full room because FinishFade swaps them, buffers included. reserve does
    // not shrink, so a smaller controller keeps the larger capacity.
    _current.targets.reserve(tracks);
    _next.targets.reserve(tracks);
}

// Needs a controller and a valid state index. The override is looked up by the name of the
// controller's own clip and the result is not looked up again, so replacements do not chain.
// Returning a shared_ptr by value lets a playback keep its clip alive after the overrides or the
// controller change.
std::shared_ptr<const AnimationClip> Animator::ClipFor(int state) const {
    const std::shared_ptr<const AnimationClip>& clip = _controller->States()[state].clip;
    if (clip && !_overrides.Empty()) {
        if (const auto* replacement = _overrides.Find(clip->Name())) {
            return *replacement;
        }
    }
    return clip;
}

void Animator::Enter(Playback& playback, int state, double time) {
    playback.state = state;
    playback.clip = ClipFor(state);
    playback.time = time;
    playback.fresh = true;
    // Bind reads playback.clip, so the clip has to be in place first.
    Bind(playback);
    ++_stateSerial;
}

// Resolves each track's path to a node once, so that writing a pose needs no search by name. The
// list has to be rebuilt whenever the clip changes.
void Animator::Bind(Playback& playback) {
    playback.targets.clear();
    if (!playback.clip) {
        return;
    }
    for (const AnimationTrack& track : playback.clip->Tracks()) {
        SceneNode* target = track.path.empty() ? &Node() : Node().Find(track.path);
        // The flag covers the whole animator: only the first missing target is logged, even if
        // other tracks or clips miss theirs too.
        if (target == nullptr && !_warnedTargets) {
            _warnedTargets = true;
            Log::Warning(Describe() + ": clip '" + playback.clip->Name() + "' animates \"" +
                         track.path + "\", which is not below the node; that track is skipped");
        }
        // A missing node is stored as null rather than left out, since ApplyPlayback pairs
        // targets[i] with Tracks()[i]; skipping one would shift every later track onto the wrong
        // node.
        playback.targets.emplace_back(target);
    }
}

// --- parameters ---

int Animator::Parameter(int id, int typeMask, const char* call) const {
    // The common gate of the setters and getters by id. It returns an index valid in both
    // Parameters() and _values, or -1 after a warning; unlike the lookup by name, it logs on every
    // failing call.
    if (!_controller) {
        Log::Warning(Describe() + ": " + call + " without a controller; ignored");
        return -1;
    }
    const int index = _controller->FindParameter(id);
    if (index < 0) {
        Log::Warning(Describe() + ": " + call + ": controller '" + _controller->Name() +
                     "' has no parameter with id " + std::to_string(id) + "; ignored");
        return -1;
    }
    const AnimatorParameter& parameter = _controller->Parameters()[index];
    // The type's bit must be in the mask, so a Float parameter fails against BOOL | TRIGGER. The
    // size test covers a controller set in code before Awake: its parameters exist, but _values is
    // still empty until Restart.
    if (((1 << static_cast<int>(parameter.type)) & typeMask) == 0 ||
        static_cast<size_t>(index) >= _values.size()) {
        const auto type = static_cast<size_t>(parameter.type);
        Log::Warning(Describe() + ": " + call + ": parameter '" + parameter.name + "' is a " +
                     std::string(EnumNames<AnimatorParameterType>::NAMES[type]) + "; ignored");
        return -1;
    }
    return index;
}

void Animator::SetTrigger(int id) {
    if (const int index = Parameter(id, TRIGGER, "SetTrigger"); index >= 0) {
        _values[index] = 1.0f;
    }
}

void Animator::ResetTrigger(int id) {
    if (const int index = Parameter(id, TRIGGER, "ResetTrigger"); index >= 0) {
        _values[index] = 0.0f;
    }
}

void Animator::SetBool(int id, bool value) {
    if (const int index = Parameter(id, BOOL, "SetBool"); index >= 0) {
        _values[index] = value ? 1.0f : 0.0f;
    }
}

bool Animator::GetBool(int id) const {
    // Triggers are accepted too, which lets a caller see whether one is still pending; reading it
    // does not consume it.
    const int index = Parameter(id, BOOL | TRIGGER, "GetBool");
    return index >= 0 && _values[index] != 0.0f;
}

void Animator::SetFloat(int id, float value) {
    if (const int index = Parameter(id, FLOAT, "SetFloat"); index >= 0) {
        _values[index] = value;
    }
}

float Animator::GetFloat(int id) const {
    const int index = Parameter(id, FLOAT, "GetFloat");
    return index >= 0 ? _values[index] : 0.0f;
}

void Animator::SetInteger(int id, int value) {
    if (const int index = Parameter(id, INT, "SetInteger"); index >= 0) {
        // Integers share the float storage, which is exact up to 16777216 in magnitude; 16777217
        // would read back as 16777216.
        _values[index] = static_cast<float>(value);
    }
}

int Animator::GetInteger(int id) const {
    const int index = Parameter(id, INT, "GetInteger");
    return index >= 0 ? static_cast<int>(_values[index]) : 0;
}

// --- parameters by name ---

std::optional<int> Animator::IdOfName(std::string_view name, const char* call) const {
    // Checking here keeps an unknown name away from Parameter, which would warn on every call. A
    // known name of the wrong type passes and is still logged there each time.
    const int id = StringToHash(name);
    if (_controller && _controller->FindParameter(id) >= 0) {
        return id;
    }
    // The list is kept across controller changes, so a name reported once stays silent for this
    // animator even under another controller.
    if (FirstReport(_unknownNamesReported, name)) {
        Log::Warning(Describe() + ": " + call + ": " +
                     (_controller ? "controller '" + _controller->Name() + "'"
                                  : std::string("no controller")) +
                     " has no parameter '" + std::string(name) + "'; ignored");
    }
    return std::nullopt;
}

void Animator::SetTrigger(std::string_view name) {
    if (const auto id = IdOfName(name, "SetTrigger")) {
        SetTrigger(*id);
    }
}

void Animator::ResetTrigger(std::string_view name) {
    if (const auto id = IdOfName(name, "ResetTrigger")) {
        ResetTrigger(*id);
    }
}

void Animator::SetBool(std::string_view name, bool value) {
    if (const auto id = IdOfName(name, "SetBool")) {
        SetBool(*id, value);
    }
}

bool Animator::GetBool(std::string_view name) const {
    const auto id = IdOfName(name, "GetBool");
    return id && GetBool(*id);
}

void Animator::SetFloat(std::string_view name, float value) {
    if (const auto id = IdOfName(name, "SetFloat")) {
        SetFloat(*id, value);
    }
}

float Animator::GetFloat(std::string_view name) const {
    const auto id = IdOfName(name, "GetFloat");
    return id ? GetFloat(*id) : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (const auto id = IdOfName(name, "SetInteger")) {
        SetInteger(*id, value);
    }
}

int Animator::GetInteger(std::string_view name) const {
    const auto id = IdOfName(name, "GetInteger");
    return id ? GetInteger(*id) : 0;
}

bool Animator::HasParameter(std::string_view name) const {
    return _controller && _controller->FindParameter(StringToHash(name)) >= 0;
}

// --- playing ---

void Animator::Play(std::string_view stateName, float normalizedTime) {
    const int state = _controller ? _controller->FindState(StringToHash(stateName)) : -1;
    if (state < 0) {
        Log::Warning(Describe() + ": Play: no state named '" + std::string(stateName) + "'" +
                     (_controller ? " in controller '" + _controller->Name() + "'" : "") +
                     "; ignored");
        return;
    }
    PlayIndex(state, normalizedTime);
}

void Animator::Play(int stateHash, float normalizedTime) {
    const int state = _controller ? _controller->FindState(stateHash) : -1;
    if (state < 0) {
        Log::Warning(Describe() + ": Play: no state with id " + std::to_string(stateHash) +
                     "; ignored");
        return;
    }
    PlayIndex(state, normalizedTime);
}

// Clears the crossfade before entering, so _next cannot later be blended in or swapped into place.
// The index must be valid; both Play overloads check it.
void Animator::PlayIndex(int state, float normalizedTime) {
    _fading = false;
    _next.state = -1;
    _next.clip.reset();
    Enter(_current, state, 0.0);
    // The offset is set after Enter because the clip, with overrides applied, is known only then.
    // 0.5 in a 2 second clip starts at 1 second, and 2.25 at 4.5 seconds, counted as two finished
    // loops. Zero or a negative value starts at the beginning.
    if (_current.clip && normalizedTime > 0.0f) {
        _current.time = static_cast<double>(normalizedTime) * _current.clip->Length();
    }
}

void Animator::SetOverrideClips(const AnimatorOverrides& overrides) {
    _overrides = overrides;
    if (!_controller) {
        return;
    }
    ReserveTargets();
    // Time is kept in seconds, so the normalized time can jump: 1 second reads 0.5 in a 2 second
    // clip but 0.25 in a 4 second replacement. An idle side has state -1 and is passed over.
    for (Playback* playback : {&_current, &_next}) {
        if (playback->state >= 0) {
            playback->clip = ClipFor(playback->state);
            Bind(*playback);
        }
    }
}

float Animator::NormalizedTime(const Playback& playback) const {
    // Also avoids dividing by zero. Reading 1 lets a state without a clip satisfy an exit time of
    // up to 1 immediately instead of waiting for an end that never comes.
    if (!playback.clip || playback.clip->Length() <= 0.0f) {
        return 1.0f;
    }
    return static_cast<float>(playback.time / playback.clip->Length());
}

AnimatorStateInfo Animator::InfoOf(const Playback& playback) const {
    AnimatorStateInfo info;
    if (!_controller || playback.state < 0) {
        return info;
    }
    const AnimatorState& state = _controller->States()[playback.state];
    info.valid = true;
    info.name = state.name;
    info.nameHash = state.hash;
    info.normalizedTime = NormalizedTime(playback);
    info.length = playback.clip ? playback.clip->Length() : 0.0f;
    info.loop = playback.clip && playback.clip->Loop();
    return info;
}

AnimatorStateInfo Animator::CurrentStateInfo() const {
    return InfoOf(_current);
}

AnimatorStateInfo Animator::NextStateInfo() const {
    return _fading ? InfoOf(_next) : AnimatorStateInfo{};
}

// --- frame steps ---

void Animator::AdvanceTimes(float deltaTime) {
    const std::vector<AnimatorState>& states = _controller->States();
    // Play time is summed in double, since it is never wrapped and small steps would lose
    // precision in a long-running float.
    const double step = static_cast<double>(deltaTime) * _speed;
    _current.time += step * states[_current.state].speed;
    if (_fading) {
        _next.time += step * states[_next.state].speed;
        // The fade follows the animator's speed but not the states' own. With a 0.02 second frame,
        // _speed 2 and a state speed of 0.5, the state moves on by 0.02 and the fade by 0.04.
        _fadeElapsed += deltaTime * _speed;
    }
}

void Animator::FinishFade() {
    // Swapping moves the incoming state over with its time, fresh flag and bound targets, so
    // nothing restarts or is bound again, and the old target buffer is kept for the next fade.
    std::swap(_current, _next);
    _fading = false;
    _next.state = -1;
    _next.clip.reset();
}

void Animator::ApplyPose() {
    // The order matters: the current pose is written in full first, and the next one is then mixed
    // into what the nodes now hold. At 0.1 of a 0.4 second fade the weight is 0.25, so x going
    // from 0 to 8 ends at 2.
    ApplyPlayback(_current, 1.0f);
    if (_fading) {
        // The divisor is above zero because StartTransition begins a fade only for a positive
        // duration. The clamp covers a frame that runs past the end.
        ApplyPlayback(_next, std::clamp(_fadeElapsed / _fadeDuration, 0.0f, 1.0f));
    }
}

void Animator::ApplyPlayback(const Playback& playback, float weight) {
    if (!playback.clip) {
        return;
    }
    const AnimationClip& clip = *playback.clip;
    const float time = clip.LocalTime(playback.time);
    const std::vector<AnimationTrack>& tracks = clip.Tracks();
    const std::vector<AnimationClip::HeldValue>& held = clip.HeldValues();
    const size_t count = std::min(tracks.size(), playback.targets.size());
    for (size_t i = 0; i < count; ++i) {
        SceneNode* node = playback.targets[i].Get();
        // Either the path was not found in Bind or the reference no longer yields a node; the
        // other tracks still apply.
        if (node == nullptr) {
            continue;
        }
        const AnimationTrack& track = tracks[i];
        // Only at full weight: during a blend the result depends on the node's current value, so a
        // constant track must still be mixed.
        if (weight >= 1.0f && held[i].held) {
            // The same value at every time: written only when the node no longer has it.
            ApplyHeld(*node, track.property, held[i]);
            continue;
        }
        const Vec4 value = AnimationClip::Sample(track, time);
        switch (track.property) {
            case AnimationProperty::Position: {
                const Vec3 v(value);
                node->SetLocalPosition(weight >= 1.0f ? v
                                                      : glm::mix(node->LocalPosition(), v, weight));
                break;
            }
            case AnimationProperty::Scale: {
                const Vec3 v(value);
                node->SetLocalScale(weight >= 1.0f ? v : glm::mix(node->LocalScale(), v, weight));
                break;
            }
            case AnimationProperty::Rotation:
            case AnimationProperty::EulerAngles: {
                // Both kinds end as a quaternion, so Euler tracks are blended by slerp as well and
                // not angle by angle.
                const Quat q = track.property == AnimationProperty::Rotation
                                   ? ToQuat(value)
                                   : QuatFromEuler(Vec3(value));
                node->SetLocalRotation(
                    weight >= 1.0f ? q : glm::slerp(node->LocalRotation(), q, weight));
                break;
            }
        }
    }
}

// Compares exactly before writing. If other code moves the node, the values differ at the next
// pose and the held one is written again. Both rotation kinds use held.rotation, so no Euler
// conversion is needed here.
void Animator::ApplyHeld(SceneNode& node, AnimationProperty property,
                         const AnimationClip::HeldValue& held) {
    switch (property) {
        case AnimationProperty::Position:
            if (node.LocalPosition() != held.vector) {
                node.SetLocalPosition(held.vector);
            }
            break;
        case AnimationProperty::Scale:
            if (node.LocalScale() != held.vector) {
                node.SetLocalScale(held.vector);
            }
            break;
        case AnimationProperty::Rotation:
        case AnimationProperty::EulerAngles:
            if (node.LocalRotation() != held.rotation) {
                node.SetLocalRotation(held.rotation);
            }
            break;
    }
}

bool Animator::TakeTransition() {
    // The first transition that passes wins, so the order within each list is its priority.
    // _fading is not tested here: a call during a crossfade would overwrite _next, so the caller
    // has to hold off until the fade is over.
    const std::vector<AnimatorTransition>& transitions = _controller->Transitions();
    const std::vector<AnimatorParameter>& parameters = _controller->Parameters();
    // "Any state" transitions come before the current state's own.
    for (int pass = 0; pass < 2; ++pass) {
        for (const int i : _controller->TransitionsFrom(pass == 0 ? ANY_STATE : _current.state)) {
            const AnimatorTransition& transition = transitions[static_cast<size_t>(i)];
            // Without this, an any-state transition whose condition stays true, such as a bool,
            // would enter its own target again on each call and hold it at its start.
            if (pass == 0 && transition.to == _current.state && !transition.canTransitionToSelf) {
                continue;
            }
            // Normalized time keeps counting through loops, so an exit time of 0.75 blocks only
            // until 0.75 is first reached; at 2.1 it no longer holds anything back.
            if (transition.hasExitTime && NormalizedTime(_current) < transition.exitTime) {
                continue;
            }
            // All conditions must hold. A transition without conditions passes, leaving its exit
            // time, if it has one, as the only gate.
            bool holds = true;
            for (const AnimatorCondition& condition : transition.conditions) {
                const float value = _values[condition.parameter];
                switch (condition.mode) {
                    case AnimatorConditionMode::If:
                        holds = value != 0.0f;
                        break;
                    case AnimatorConditionMode::IfNot:
                        holds = value == 0.0f;
                        break;
                    case AnimatorConditionMode::Greater:
                        holds = value > condition.threshold;
                        break;
                    case AnimatorConditionMode::Less:
                        holds = value < condition.threshold;
                        break;
                    case AnimatorConditionMode::Equals:
                        holds = value == condition.threshold;
                        break;
                    case AnimatorConditionMode::NotEquals:
                        holds = value != condition.threshold;
                        break;
                }
                // The breaks above leave only the switch; this one ends the loop, so that a later
                // condition cannot overwrite a failure.
                if (!holds) {
                    break;
                }
            }
            if (!holds) {
                continue;
            }
            // Triggers are cleared only once the whole transition has passed. One that fails on
            // another condition leaves its trigger set for a later candidate or frame.
            for (const AnimatorCondition& condition : transition.conditions) {
                if (parameters[condition.parameter].type == AnimatorParameterType::Trigger) {
                    _values[condition.parameter] = 0.0f;
                }
            }
            StartTransition(i);
            return true;
        }
    }
    return false;
}

void Animator::StartTransition(int index) {
    const AnimatorTransition& transition = _controller->Transitions()[index];
    // A duration of zero or less is a cut: the current state is replaced in place, and
    // _fadeDuration never receives a value that ApplyPose could not divide by.
    if (transition.duration <= 0.0f) {
        Enter(_current, transition.to, 0.0);
        return;
    }
    // _current is left untouched, so the outgoing state plays on from where it is while the new
    // one starts at 0.
    Enter(_next, transition.to, 0.0);
    _fading = true;
    _fadeElapsed = 0.0f;
    _fadeDuration = transition.duration;
}

void Animator::ReportUnhandled(std::string_view operation) {
    // Remembered per animator and operation, so an event in a looping clip does not log again on
    // each pass.
    if (!FirstReport(_unhandledReported, operation)) {
        return;
    }
    Log::Warning(Describe() + ": no component of the node handles the animation event '" +
                 std::string(operation) + "'");
}

}  // namespace engine
