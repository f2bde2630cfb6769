// A handle to one tween (or sequence) of the current TweenSystem. It is small and copyable: an
// index and a generation into the system's pool. A handle to a tween that has finished or been
// killed reads as inactive and every call on it does nothing, even after its slot has been reused
// by another tween. A default-made handle is inactive too.
//
// Configuration calls return the handle for chaining, e.g.
//     Tweens::Move(node, {0, 2, 0}, 0.5f).SetDelay(0.2f).SetEase(Ease::OutBack).OnComplete(fn);
// A tween made during a frame is first advanced by the next TweenSystem::Update. It reads its
// start value when it starts, after its delay. SetDelay and SetSpeedBased only count before the
// tween has started.
//
// Callbacks (all optional; a tween never copies them per frame):
//   OnStart     once, when the tween begins after its delay (Restart does not run it again).
//   OnUpdate    every time the tween applies its value (each frame it plays).
//   OnComplete  when its last loop ends, also through Complete() and Kill(true). Inside a
//               sequence: each time the sequence plays through the tween's end.
//   OnKill      when the tween goes away through Kill() or by completing (auto-kill). Not when it
//               dies with its target or link owner, nor when the system is destroyed.
//   OnWaypointChange(int)  path tweens: see Tweens::Path.
// A callback may kill its own tween or others, make new tweens and destroy nodes. It must not
// replace the callback that is running.
//
// Lifetime: a tween whose target node or owner has been destroyed is killed at its next update
// WITHOUT running any callback (the target is checked through its ObjectId every frame). A tween
// is owned by the work owner current when it is made (see SetLink, SetUnowned and
// engine/core/work_owner.h); every callback runs as that owner's work.
//
// Tweens placed in a sequence belong to it: the sequence advances them, control calls (Play,
// Pause, Restart, Complete, Kill) on their own handles are ignored with a warning, and their own
// real-time flag and owner are not used (the sequence's are: callbacks of placed tweens run as
// the outermost sequence's owner's work). A placed tween whose node dies is
// skipped silently while the rest of the sequence plays on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/tween/ease.h"
#include "engine/tween/tween_options.h"

namespace engine {

class Object;
class TweenSystem;
class Tweens;
struct TweenRecord;

class Tween {
public:
    Tween() = default;

    // --- configuration ---
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // The duration given to the factory becomes a speed: world units per second for moves,
    // scales, values and paths (the path's length is measured when the tween starts), degrees
    // per second for rotations. Ignored for tweens placed in a sequence.
    Tween& SetSpeedBased(bool speedBased = true);
    // `count` loops in all (1: play once; -1 or any negative: endless; 0 counts as 1). A tween
    // of 0 s ends at once, endless loops or not.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Advance on unscaled time (keeps running while the game's time scale is 0).
    Tween& SetUpdateRealtime(bool realtime = true);
    // The owner whose destruction kills the tween without callbacks, and whose work its
    // callbacks run as. A tween starts owned by WorkOwner::Current() when it is made (the
    // component the engine is calling then); SetLink names another owner.
    Tween& SetLink(const Object& owner);
    // No owner: the tween outlives the component that started it, and its callbacks run as no
    // one's work.
    Tween& SetUnowned();
    // A name for Tweens::PlayById / PauseById / RestartById / KillById.
    Tween& SetId(std::string id);
    // Remove the tween when it completes (default). Without it a completed tween stays, paused
    // at its end, until Restart or Kill.
    Tween& SetAutoKill(bool autoKill = true);
    // The end value is an offset from the start value (paths: the waypoints are offsets from
    // the node's position when the path starts).
    Tween& SetRelative(bool relative = true);
    // Tween from the given value to the start value instead (moves, scales, rotations, values).
    Tween& SetFrom(bool isFrom = true);
    // Paths made with PathMode::Full3D: face along the path, looking `fraction` of the whole
    // length ahead (see Tweens::Path). The two calls are the same.
    Tween& SetLookAhead(float fraction);
    Tween& SetOrientToPath(float lookAhead = 0.01f);

    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);
    Tween& OnWaypointChange(std::function<void(int)> callback);

    // --- control ---
    void Play();
    void Pause();
    // Back to the start values and play again from the beginning, delay included.
    void Restart();
    // Kill at once. With `complete` it first jumps to the end values and runs OnComplete.
    void Kill(bool complete = false);
    // Jump to the end values (endless loops: the end of the current loop), run OnComplete and
    // finish as if the last loop had ended.
    void Complete();

    // --- state ---
    // False once killed, completed and removed, or left without its owner; a handle whose slot
    // has been reused by another tween stays false.
    bool IsActive() const;
    bool IsPlaying() const;
    // True once the tween has played through its last loop: while it is kept paused at its end
    // (no auto-kill) and after it has gone by completing (also Complete() and Kill(true)), until
    // a Restart. False for a tween killed (or dropped with its owner or node) before its end.
    // After 64 further tweens have used its slot the answer is forgotten and reads false.
    bool IsComplete() const;
    // Seconds played after the delay, all loops included.
    float Elapsed() const;
    // One loop, in seconds (a speed-based tween knows it only once it has started: 0 before).
    float Duration() const;
    float Delay() const;
    // Loops fully played.
    int CompletedLoops() const;
    // The length of a path tween's path in world units, measured when it started (0 before).
    float PathLength() const;

    uint32_t Index() const { return _index; }
    uint32_t Generation() const { return _generation; }
    friend bool operator==(const Tween&, const Tween&) = default;

protected:
    Tween(uint32_t index, uint32_t generation) : _index(index), _generation(generation) {}
    // The live record this handle names in the current system, or null.
    TweenRecord* Live() const;

private:
    friend class TweenSystem;
    friend class Tweens;

    uint32_t _index = UINT32_MAX;
    uint32_t _generation = 0;
};

}  // namespace engine
