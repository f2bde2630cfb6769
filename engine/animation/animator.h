// Plays an AnimatorController on its node: one current state (and, during a crossfade, the state
// it fades into), the controller's parameters, and clip overrides. The AnimatorSystem that was
// current when the animator was enabled advances it once per frame (AnimatorSystem::Update).
//
// Authored fields:
//   "controller": "animations/arm.json"   a file with a "controller" section, relative to the
//                                           assets folder (format: animation_library.h)
//   "speed": 1.0                           multiplies every state's speed
//   "cullingMode": "alwaysAnimate"         or "cullUpdateTransforms": in a run that draws
//                                           nothing (AnimatorSystem::SetUndrawn), the animator
//                                           keeps its time, fires its events and takes its
//                                           transitions but writes no pose; for animators whose
//                                           pose is only there to be seen (a crowd's idling)
// The controller loads when the animator wakes (through the current system's library); a
// controller given in code (SetController) takes the place of the file. A missing or broken
// file is logged with its path and fault, and the animator then does nothing.
//
// Parameters are addressed by name, or by id: StringToHash(name), for callers that compute it
// once. Values set before the controller is in place (before Awake) are dropped: the
// controller's defaults apply. A name the controller does not have is logged once per animator
// and name (with the controller's name) and ignored.
//
// Waiting for a clip to end: CurrentStateInfo() names the playing state and its normalized time,
// e.g. WaitUntil{[&] { auto s = animator.CurrentStateInfo(); return !s.IsName("Lift") ||
// s.normalizedTime >= 1.0f; }}.
// The state, parameters and time survive disabling and enabling the animator.
//
// Crossfades blend local transforms linearly (positions and scales lerp, rotations slerp) from
// the state being left to the state being entered over the transition's duration; both states'
// times run and both fire their events meanwhile. A channel only the new state animates blends
// from the node's current value. No transition is taken during a crossfade (triggers stay set
// and are taken after it); Play cuts a crossfade short.
//
// Copies (instantiate) get the authored fields, the controller and the overrides, and start
// afresh in the default state with default parameters.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_overrides.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {

class AnimationClip;
class AnimatorController;
class AnimatorSystem;
class SceneNode;

// What an animator plays right now. `name` stays valid while the controller lives.
struct AnimatorStateInfo {
    bool valid = false;  // false: no controller, or no state (e.g. no next state outside a fade)
    std::string_view name;
    int nameHash = 0;
    // Play time in clip lengths: the integer part counts completed loops; a clip that does not
    // loop reads 1 or more once it has ended. A state without a clip (or of length 0) reads 1.
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds of the clip
    bool loop = false;

    bool IsName(std::string_view stateName) const { return valid && name == stateName; }
};

// Whether an animator writes its pose when nothing draws the scene.
enum class AnimatorCulling : uint8_t { AlwaysAnimate, CullUpdateTransforms };

template <>
struct EnumNames<AnimatorCulling> {
    static constexpr std::array<std::string_view, 2> NAMES{"alwaysAnimate", "cullUpdateTransforms"};
};

class Animator : public Component {
public:
    static constexpr std::string_view TYPE_NAME = "Animator";

    Animator() = default;
    Animator(const Animator& other);
    ~Animator() override;

    template <class V>
    void VisitFields(V& v) {
        v("controller", _controllerPath);
        v("speed", _speed);
        v("cullingMode", _culling);
    }

    // The id of a parameter or state name (32-bit FNV-1a). Compute it once and keep it.
    static int StringToHash(std::string_view name);

    // --- controller ---
    const std::string& ControllerPath() const { return _controllerPath; }
    // Loads the controller at once when the animator is awake, otherwise when it wakes.
    void SetControllerPath(std::string path);
    // A controller built in code; it replaces any file. Restarts in its default state.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return _controller.get(); }

    // --- parameters (unknown ids and wrong types are logged and ignored) ---
    // A trigger stays set until a transition consumes it or ResetTrigger clears it.
    void SetTrigger(int id);
    void ResetTrigger(int id);
    void SetBool(int id, bool value);
    bool GetBool(int id) const;
    void SetFloat(int id, float value);
    float GetFloat(int id) const;
    void SetInteger(int id, int value);
    int GetInteger(int id) const;

    // --- parameters by name ---
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    // Whether the controller has a parameter of that name (of any type); nothing is logged.
    bool HasParameter(std::string_view name) const;

    // --- playing ---
    // Switches at once to the state (cutting any crossfade), at `normalizedTime` clip lengths.
    // Its pose shows from the next AnimatorSystem::Update; events from that time on fire.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    void Play(int stateHash, float normalizedTime = 0.0f);
    // Replaces clips by name for every state (see AnimatorOverrides); the playing states keep
    // their time. An empty set restores the controller's clips.
    void SetOverrideClips(const AnimatorOverrides& overrides);
    const AnimatorOverrides& OverrideClips() const { return _overrides; }

    AnimatorStateInfo CurrentStateInfo() const;
    // The state a crossfade leads to (invalid outside one).
    AnimatorStateInfo NextStateInfo() const;
    bool IsInTransition() const { return _fading; }

    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    AnimatorCulling Culling() const { return _culling; }
    void SetCulling(AnimatorCulling culling) { _culling = culling; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AnimatorSystem;

    // One state being played: its clip (after overrides), time and the nodes of its tracks.
    struct Playback {
        int state = -1;
        std::shared_ptr<const AnimationClip> clip;
        double time = 0.0;  // seconds played, not wrapped
        // The next advance fires events at its start time too (just entered).
        bool fresh = true;
        std::vector<Ref<SceneNode>> targets;  // one per track of `clip`
    };

    void LoadController();
    // Parameters to their defaults and the default state, without crossfade.
    void Restart();
    void Enter(Playback& playback, int state, double time);
    void Bind(Playback& playback);
    // Room in both playbacks for the targets of the controller's largest clip, so that changing
    // states while playing allocates nothing.
    void ReserveTargets();
    std::shared_ptr<const AnimationClip> ClipFor(int state) const;
    AnimatorStateInfo InfoOf(const Playback& playback) const;
    float NormalizedTime(const Playback& playback) const;
    // The parameter with `id` of `type`, or -1 (logged).
    int Parameter(int id, int typeMask, const char* call) const;
    // The id of a parameter name; none when the controller has no such parameter (logged once
    // per name).
    std::optional<int> IdOfName(std::string_view name, const char* call) const;
    void PlayIndex(int state, float normalizedTime);

    // --- frame steps, called by AnimatorSystem::Update ---
    void AdvanceTimes(float deltaTime);
    // The faded-into state becomes the current one.
    void FinishFade();
    void ApplyPose();
    void ApplyPlayback(const Playback& playback, float weight);
    static void ApplyHeld(SceneNode& node, AnimationProperty property,
                          const AnimationClip::HeldValue& held);
    // Takes the first transition that holds; true when one was taken.
    bool TakeTransition();
    void StartTransition(int transition);
    void ReportUnhandled(std::string_view operation);
    std::string Describe() const;

    std::string _controllerPath;
    float _speed = 1.0f;
    AnimatorCulling _culling = AnimatorCulling::AlwaysAnimate;
    std::shared_ptr<const AnimatorController> _controller;
    bool _controllerFromCode = false;
    AnimatorOverrides _overrides;

    // --- runtime (reset in copies) ---
    std::vector<float> _values;  // per controller parameter; triggers and bools as 0 / 1
    Playback _current;
    Playback _next;
    bool _fading = false;
    float _fadeElapsed = 0.0f;
    float _fadeDuration = 0.0f;
    // Counts state changes, so that an event handler's Play or the like is noticed.
    uint32_t _stateSerial = 0;
    bool _woke = false;
    bool _warnedTargets = false;
    std::vector<std::string> _unhandledReported;
    mutable std::vector<std::string> _unknownNamesReported;
    AnimatorSystem* _system = nullptr;
    int _systemIndex = -1;
};

}  // namespace engine
