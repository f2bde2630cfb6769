// Owns and advances every tween. The engine owns one system and makes it current; the factories
// in Tweens and every Tween handle work on the current system (tests make their own).
//
// Frame: the frame loop calls Update(time.DeltaTime(), time.UnscaledDeltaTime()) once per frame,
// after timed routines and before LateUpdate. Normal tweens advance on the scaled time, tweens
// marked real-time (SetUpdateRealtime, real-time delayed calls) on the unscaled time. Tweens are
// advanced in the order they were made. A tween made during an Update (from a callback) is first
// advanced by the next Update. Killing during an Update is safe, also a tween killing itself or
// others from its own callback, and a callback destroying nodes: a killed tween is only marked
// dead, and its slot is recycled at the end of the Update.
//
// Storage: tween records sit in pages of a pool (contiguous, stable addresses, so a callback that
// makes tweens never moves the record being advanced), with a free list and a generation per slot
// so that stale handles read as dead. The per-frame loop runs over a dense list of the live
// top-level tweens and allocates nothing; making a tween may allocate (callbacks, paths), but a
// recycled slot keeps the capacity of its sequence storage, and the storage of a finished path
// (its points and arc-length table) goes to the next path tween made, whatever its slot, so a
// game that keeps sending objects along paths stops allocating for them.
//
// Kinds: what differs between a move, a rotation, a value, a path, a sequence and a delayed call
// lives in that kind's TweenBehaviour (tween_behaviour.h); the system keeps the timing, callbacks
// and control they share and dispatches to the kind once per step.
//
// Owners: a tween belongs to the work owner current when it was made (WorkOwner::Current(), or
// another one through SetLink; none after SetUnowned). It dies without callbacks once its owner
// is destroyed: its handle reads inactive at once, and it goes at the next Update. Every callback
// of a tween runs as its owner's work (inside WorkOwner::Scope of the owner; for a tween placed in
// a sequence, the owner of the outermost sequence), so work started from a callback belongs to
// the same owner.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/work_owner.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_options.h"

namespace engine {

class SceneNode;
class TweenAnimation;
class TweenSequence;
struct TweenContext;
struct TweenExtras;
struct TweenPathData;
enum class TweenKind : uint8_t;

class TweenSystem {
public:
    TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;
    // Drops every tween without callbacks; stops being current.
    ~TweenSystem();

    // The system the factories and handles use, or null.
    static TweenSystem* Current();
    void MakeCurrent();

    // Advances every playing tween by one frame (seconds).
    void Update(float deltaTime, float unscaledDeltaTime);

    // The ease of tweens for which the game sets none (OutQuad unless changed). Taken when a
    // tween starts.
    Ease DefaultEase() const { return _defaultEase; }
    void SetDefaultEase(Ease ease) { _defaultEase = ease; }

    // Live top-level tweens and sequences: playing, paused, or kept after completing.
    size_t ActiveCount() const { return _liveCount; }
    void KillAll(bool complete = false);

    // Address the authored TweenAnimations and the top-level tweens given SetId(id). Each
    // returns how many it reached.
    int PlayById(std::string_view id);
    int PauseById(std::string_view id);
    int RestartById(std::string_view id);
    int KillById(std::string_view id, bool complete = false);

    // Makes room for `count` tweens up front (no page allocation while they are made).
    void Reserve(size_t count);
    // Makes room for `count` path tweens at once through up to `waypoints` waypoints each: that
    // many path tweens made afterwards allocate nothing for their geometry (see Storage).
    void ReservePaths(size_t count, size_t waypoints, PathType type, int resolution);

private:
    friend class Tween;
    friend class TweenSequence;
    friend class Tweens;
    friend class TweenAnimation;
    friend class TweenBehaviour;

    struct Page;

    TweenRecord& Record(uint32_t index);
    TweenExtras& Extras(uint32_t index);
    TweenContext Context(uint32_t index);
    // The live record a handle names, or null; Find also answers null once the tween's owner is
    // gone (it does no more work and goes at the next Update).
    TweenRecord* Named(const Tween& tween);
    TweenRecord* Find(const Tween& tween);
    Tween HandleOf(uint32_t index);
    // Whether the tween a handle names has played through its last loop (see Tween::IsComplete).
    bool HasCompleted(const Tween& tween);

    uint32_t Create(TweenKind kind, float duration);
    void Release(uint32_t index);
    // Storage for a new path tween through `waypoints` points: a released one (emptied) that
    // has room for it if there is one, else the roomiest released one, else a new one.
    std::unique_ptr<TweenPathData> TakePathData(size_t waypoints, PathType type, int resolution);
    // Marks the tween (and whatever it drives) dead; its slot is recycled by Collect.
    void MarkDead(uint32_t index, bool runKillCallback);
    // Kills a top-level tween without callbacks (its owner is going).
    void Drop(const Tween& tween);
    // A tween placed in a sequence stops being a top-level tween.
    void LeaveTopLevel();
    void Collect();

    // Ownership: the top-level tween above `index` (itself when it is one) and its owner.
    uint32_t TopOf(uint32_t index);
    ObjectId OwnerOf(uint32_t index);
    // Sets `owner`; false, killing the tween without callbacks, when that owner is gone.
    bool OwnerAlive(uint32_t index, ObjectId& owner);
    bool IsAlive(uint32_t index);
    // Runs a callback of tween `index` as its owner's work; false once the tween has died.
    template <class Callback>
    bool RunCallback(uint32_t index, const Callback& callback);

    // Control, for top-level tweens.
    void RestartTween(uint32_t index);
    void CompleteTween(uint32_t index);
    void KillTween(uint32_t index, bool complete);
    void HandleRequest(uint32_t index);
    void Finish(uint32_t index);

    // Moves `index` to `time` seconds of its own timeline (delay included). A `silent` move is a
    // rewind: values are applied, no callback runs. False once the tween died or lost its target.
    bool Goto(uint32_t index, double time, bool silent);
    bool Begin(uint32_t index);
    // Applies loop `loop` at `position` seconds into it, through the tween's kind.
    bool Apply(uint32_t index, int loop, double position, bool silent);
    // The tween's node is gone: a top-level tween dies, a placed one is skipped from now on.
    bool LoseTarget(uint32_t index);

    // Authored animations addressed by id.
    void RegisterAnimation(TweenAnimation& animation);
    void UnregisterAnimation(TweenAnimation& animation);
    template <class Action>
    int ForEachWithId(std::string_view id, const Action& action);

    std::vector<std::unique_ptr<Page>> _pages;
    uint32_t _capacity = 0;
    uint32_t _generationBase = 1;
    std::vector<uint32_t> _free;
    // Top-level tweens in the order they were made; dead or placed ones leave at Collect.
    std::vector<uint32_t> _active;
    std::vector<uint32_t> _pendingRelease;
    std::vector<std::unique_ptr<TweenPathData>> _sparePaths;
    std::vector<Ref<TweenAnimation>> _animations;
    size_t _liveCount = 0;
    bool _needsCompaction = false;
    bool _updating = false;
    Ease _defaultEase = Ease::OutQuad;
};

template <class Callback>
bool TweenSystem::RunCallback(uint32_t index, const Callback& callback) {
    ObjectId owner;
    if (!OwnerAlive(index, owner)) {
        return false;
    }
    {
        WorkOwner::Scope scope(owner);
        callback();
    }
    return IsAlive(index);
}

}  // namespace engine
