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
// recycled slot keeps the capacity of its path and sequence storage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine {

class SceneNode;
class TweenAnimation;
class TweenSequence;
struct TweenExtras;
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

private:
    friend class Tween;
    friend class TweenSequence;
    friend class Tweens;
    friend class TweenAnimation;

    struct Page;

    TweenRecord& Record(uint32_t index);
    TweenExtras& Extras(uint32_t index);
    // The live record a handle names, or null.
    TweenRecord* Find(const Tween& tween);
    Tween HandleOf(uint32_t index);

    uint32_t Create(TweenKind kind, float duration);
    void Release(uint32_t index);
    // Marks the tween (and a sequence's children) dead; its slot is recycled by Collect.
    void MarkDead(uint32_t index, bool runKillCallback);
    void Collect();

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
    bool Apply(uint32_t index, int loop, double position, bool silent);
    bool ApplyPath(uint32_t index, SceneNode& node, float eased, float loops, bool backward,
                   bool silent);
    bool DriveSequence(uint32_t index, double timeline, bool silent);
    void StartLoop(uint32_t index, bool rewinding);
    // A node tween's node, or null once it has been destroyed (the tween is then lost).
    SceneNode* TargetNode(uint32_t index);
    bool LoseTarget(uint32_t index);

    // Sequence building.
    bool Place(uint32_t sequence, const Tween& child, double at, const char* call);
    void PlaceCallback(uint32_t sequence, double at, std::function<void()> callback,
                       const char* call);
    TweenRecord* BuildableSequence(const Tween& sequence, const char* call);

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
    std::vector<Ref<TweenAnimation>> _animations;
    size_t _liveCount = 0;
    bool _needsCompaction = false;
    bool _updating = false;
    Ease _defaultEase = Ease::OutQuad;
};

}  // namespace engine
