// Advances every active Animator once per frame and owns the AnimationLibrary they load their
// controllers from. The engine owns one system and makes it current; tests make their own.
// Animators register with the system that is current when they are enabled (and leave it when
// disabled); without a current system they log once and stay still.
//
// Frame: the frame loop calls Update(time.DeltaTime()) once per frame, after timed routines
// resume and before tweens advance (frame step 6). For each animator, in the order they were
// enabled, Update
//   1. advances the playing state (and the state a crossfade leads to) by deltaTime times the
//      state's and the animator's speed, ending a crossfade whose duration has passed;
//   2. writes the pose: the local transforms of the node and of the descendants its tracks name;
//   3. fires the clip events whose times this advance crossed, in time order (also several in
//      one frame, and again on each loop wrap), to the AnimationEventReceiver components of the
//      animator's node (animation_event_receiver.h);
//   4. takes the first transition whose conditions hold; an instant switch writes the new
//      state's first pose at once.
// An event handler may destroy or deactivate the node, call Play or set parameters: the system
// stops working on that animator for the frame as soon as it notices. Animators enabled during
// an Update are first advanced by the next one. Steady-state frames allocate nothing.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/animation/animation_library.h"
#include "engine/core/object.h"

namespace engine {

class Animator;
class AnimationClip;
class Component;
struct AnimationEventArgs;

class AnimatorSystem {
public:
    // `assetsRoot` is the folder controller paths are relative to.
    explicit AnimatorSystem(const std::filesystem::path& assetsRoot = ".");
    AnimatorSystem(const AnimatorSystem&) = delete;
    AnimatorSystem& operator=(const AnimatorSystem&) = delete;
    // Lets go of every animator (they stay still afterwards); stops being current.
    ~AnimatorSystem();

    static AnimatorSystem* Current();
    void MakeCurrent();

    // Frame step 6; deltaTime in scaled seconds.
    void Update(float deltaTime);

    // A run that draws nothing (a headless run without a screenshot): animators whose culling
    // mode says so write no pose, as nobody sees it. Off by default.
    void SetUndrawn(bool undrawn) { _undrawn = undrawn; }
    bool IsUndrawn() const { return _undrawn; }

    AnimationLibrary& Library() { return _library; }
    // Animators registered (active and enabled).
    size_t AnimatorCount() const { return _count; }

private:
    friend class Animator;

    void Register(Animator& animator);
    void Unregister(Animator& animator);
    // Fires the events of `clip` crossed going from `from` to `to` seconds of play (both from
    // the start of the state). False when the animator is gone, inactive, or changed state.
    bool FireEvents(const Ref<Animator>& animator, const AnimationClip& clip, double from,
                    double to, bool includeStart, uint32_t serial);
    bool Deliver(const Ref<Animator>& animator, std::string_view operation,
                 const AnimationEventArgs& args, uint32_t serial, bool& handled);

    AnimationLibrary _library;
    // Registered animators in enable order; a slot left during an Update is null until the end
    // of the Update.
    std::vector<Animator*> _animators;
    size_t _count = 0;
    bool _undrawn = false;
    bool _hasHoles = false;
    bool _updating = false;
    // Reused for each event: the receivers of the node, taken before the first is called.
    std::vector<Ref<Component>> _receivers;
};

}  // namespace engine
