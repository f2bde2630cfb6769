/*
 * Advances every live top-level tween once per frame and turns elapsed time into a loop number and
 * an eased progress, which the behaviour of the tween's kind writes out. Tweens live in pooled
 * slots named by index and generation. Update takes a short path inside a running loop and calls
 * Goto for starts, loop changes and ends; sequence children are left to their sequence. Death has
 * two stages: MarkDead flags a slot, and Collect recycles it after the pass, so callbacks can kill
 * or create tweens while the list is being walked. Control calls on a tween that is being advanced
 * are queued in its record.
 */
#include "engine/tween/tween_system.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/tween/tween_animation.h"
#include "engine/tween/tween_behaviour.h"
#include "engine/tween/tween_record.h"

namespace engine {
namespace {

// Not owned: MakeCurrent sets it, and the destructor clears it only if it still names the dying
// system.
TweenSystem* current = nullptr;
// Each system numbers its slots' generations from its own base, so that a handle kept from a
// destroyed system does not name a tween of the next one.
uint32_t nextGenerationBase = 1;

// A slot index is split in two: the high bits pick the page, the low 10 bits the slot in it. Index
// 2500 is page 2, slot 452.
constexpr uint32_t PAGE_SHIFT = 10;
constexpr uint32_t SLOTS_PER_PAGE = 1u << PAGE_SHIFT;
constexpr uint32_t SLOT_MASK = SLOTS_PER_PAGE - 1;
// Frame times are summed in float steps: a tween whose end is this close counts as ended, so
// that N frames of 1/N second end a one-second tween on the N-th frame.
constexpr double TIME_EPSILON = 1e-5;
// How many earlier tweens of a slot IsComplete can still answer for.
constexpr uint32_t COMPLETION_MEMORY = 64;

// An id with index 0 names no object at all, so an unlinked tween or one without a target node
// does not count as gone.
bool IsGone(ObjectId id) {
    return id.index != 0 && Object::Resolve(id) == nullptr;
}

}  // namespace

// Each page is a separate allocation, so references to records and extras stay valid when a
// callback creates tweens and the page list grows. Update and Goto hold such references across
// callbacks.
struct TweenSystem::Page {
    std::array<TweenRecord, SLOTS_PER_PAGE> records;
    std::array<TweenExtras, SLOTS_PER_PAGE> extras;
};

// Systems are 65536 generations apart: the first numbers its slots from 1, the second from 65537.
TweenSystem::TweenSystem() : _generationBase(nextGenerationBase) {
    nextGenerationBase += 1u << 16;
}

TweenSystem::~TweenSystem() {
    if (current == this) {
        current = nullptr;
    }
}

TweenSystem* TweenSystem::Current() {
    return current;
}

void TweenSystem::MakeCurrent() {
    current = this;
}

// --- storage ---

TweenRecord& TweenSystem::Record(uint32_t index) {
    return _pages[index >> PAGE_SHIFT]->records[index & SLOT_MASK];
}

TweenExtras& TweenSystem::Extras(uint32_t index) {
    return _pages[index >> PAGE_SHIFT]->extras[index & SLOT_MASK];
}

// Bundles references into the slot, which keep their meaning only until Collect releases it.
TweenContext TweenSystem::Context(uint32_t index) {
    return {*this, index, Record(index), Extras(index)};
}

TweenRecord* TweenSystem::Named(const Tween& tween) {
    // This check must come first, since Record does no bounds check of its own.
    if (tween._index >= _capacity) {
        return nullptr;
    }
    TweenRecord& record = Record(tween._index);
    return record.alive && record.generation == tween._generation ? &record : nullptr;
}

TweenRecord* TweenSystem::Find(const Tween& tween) {
    TweenRecord* record = Named(tween);
    // A tween whose owner is gone does no more work: it only waits for the next Update to go.
    return record != nullptr && !IsGone(OwnerOf(tween._index)) ? record : nullptr;
}

Tween TweenSystem::HandleOf(uint32_t index) {
    return Tween(index, Record(index).generation);
}

// Answers for a tween that still holds its slot from the record, and for one already released from
// the slot's history bits.
bool TweenSystem::HasCompleted(const Tween& tween) {
    if (tween._index >= _capacity) {
        return false;
    }
    const TweenRecord& record = Record(tween._index);
    if (record.generation == tween._generation) {
        return record.completed;  // still here, or going at the end of this Update
    }
    // Released since: the slot remembers how its last tweens ended. A handle of another system
    // lands far outside that memory.
    const uint32_t age = record.generation - 1 - tween._generation;
    // Release adds one history bit per generation, so the age is the bit number: a handle of
    // generation 7 on a slot now at 10 has age 2, two later tweens having ended since. The age
    // test also guards the shift, which is undefined for 64 or more. A handle newer than the
    // record wraps to a huge age and yields false.
    return age < COMPLETION_MEMORY && ((Extras(tween._index).completedHistory >> age) & 1u) != 0;
}

uint32_t TweenSystem::TopOf(uint32_t index) {
    while (Record(index).parent != NO_TWEEN) {
        index = Record(index).parent;
    }
    return index;
}

// The link of the outermost sequence decides for everything inside it; a child's own link is not
// looked at.
ObjectId TweenSystem::OwnerOf(uint32_t index) {
    return Record(TopOf(index)).link;
}

// Fills in `owner` even when it returns false. A dead owner takes the whole top-level tween with
// it, without OnKill.
bool TweenSystem::OwnerAlive(uint32_t index, ObjectId& owner) {
    const uint32_t top = TopOf(index);
    owner = Record(top).link;
    if (IsGone(owner)) {
        MarkDead(top, false);
        return false;
    }
    return true;
}

bool TweenSystem::IsAlive(uint32_t index) {
    return Record(index).alive;
}

// Grows by whole pages, so a count of 1025 gives two. The index lists are reserved as well, so
// that up to `count` tweens can be created and released without these lists reallocating.
void TweenSystem::Reserve(size_t count) {
    while (_pages.size() * SLOTS_PER_PAGE < count) {
        auto page = std::make_unique<Page>();
        for (TweenRecord& record : page->records) {
            record.generation = _generationBase;
        }
        _pages.push_back(std::move(page));
    }
    _active.reserve(count);
    _free.reserve(count);
    _pendingRelease.reserve(count);
}

uint32_t TweenSystem::Create(TweenKind kind, float duration) {
    uint32_t index = 0;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        // _capacity counts the slots handed out so far, not those allocated; handles are checked
        // against it.
        index = _capacity;
        if (index >= _pages.size() * SLOTS_PER_PAGE) {
            Reserve(static_cast<size_t>(index) + 1);
        }
        ++_capacity;
    }
    TweenRecord& record = Record(index);
    const uint32_t generation = record.generation;
    // Clears what the slot's previous tween left behind. The generation is carried over, because
    // going back to the default would let old handles match again.
    record = TweenRecord{};
    record.generation = generation;
    record.kind = kind;
    record.alive = true;
    record.playing = true;
    record.ease = _defaultEase;
    // Work started on behalf of a component dies with it.
    record.link = WorkOwner::Current();
    // Written as a negation so that NaN, which fails every comparison, is caught along with
    // negative values.
    if (!(duration >= 0.0f)) {
        Log::Warning("Tweens: a tween was given a negative duration (" + std::to_string(duration) +
                     " s); it runs for 0 s");
        duration = 0.0f;
    }
    record.duration = duration;
    _active.push_back(index);
    ++_liveCount;
    return index;
}

// Ends the slot's current generation. The history bit and the generation step belong together:
// HasCompleted relies on exactly one bit per generation.
void TweenSystem::Release(uint32_t index) {
    TweenRecord& record = Record(index);
    TweenExtras& extras = Extras(index);
    record.alive = false;
    extras.completedHistory = (extras.completedHistory << 1) | (record.completed ? 1u : 0u);
    ++record.generation;
    extras.id.clear();
    extras.onStart = nullptr;
    extras.onUpdate = nullptr;
    extras.onComplete = nullptr;
    extras.onKill = nullptr;
    extras.onWaypoint = nullptr;
    extras.access = std::monostate{};
    if (extras.path) {
        extras.path->Clear();
        // Path storage goes to a list shared by all slots, whereas sequence storage stays with its
        // slot.
        _sparePaths.push_back(std::move(extras.path));
    }
    if (extras.sequence) {
        extras.sequence->Clear();
    }
    _free.push_back(index);
}

// Only makes up the shortfall: with three fitting spares and a count of 8, five are added.
void TweenSystem::ReservePaths(size_t count, size_t waypoints, PathType type, int resolution) {
    const auto fits = [&](const std::unique_ptr<TweenPathData>& spare) {
        return spare->waypoints.capacity() >= waypoints &&
               spare->path.Fits(waypoints + 1, type, resolution);
    };
    size_t fitting =
        static_cast<size_t>(std::count_if(_sparePaths.begin(), _sparePaths.end(), fits));
    for (; fitting < count; ++fitting) {
        auto spare = std::make_unique<TweenPathData>();
        spare->waypoints.reserve(waypoints);
        spare->path.Reserve(waypoints + 1, type, resolution);
        _sparePaths.push_back(std::move(spare));
    }
}

// Searches from the back for a spare that is large enough. If none fits, the one with the largest
// point capacity is taken, as it needs the least growth.
std::unique_ptr<TweenPathData> TweenSystem::TakePathData(size_t waypoints, PathType type,
                                                         int resolution) {
    if (_sparePaths.empty()) {
        return std::make_unique<TweenPathData>();
    }
    // The path starts at the node: one point more than the waypoints.
    size_t chosen = _sparePaths.size() - 1;
    for (size_t i = _sparePaths.size(); i-- > 0;) {
        const TweenPathData& spare = *_sparePaths[i];
        if (spare.waypoints.capacity() >= waypoints &&
            spare.path.Fits(waypoints + 1, type, resolution)) {
            chosen = i;
            break;
        }
        if (spare.path.PointCapacity() > _sparePaths[chosen]->path.PointCapacity()) {
            chosen = i;
        }
    }
    std::unique_ptr<TweenPathData> path = std::move(_sparePaths[chosen]);
    // The last spare fills the gap, so nothing has to shift. When the chosen one is the last, an
    // already empty pointer is moved onto itself, which does no harm.
    _sparePaths[chosen] = std::move(_sparePaths.back());
    _sparePaths.pop_back();
    return path;
}

void TweenSystem::MarkDead(uint32_t index, bool runKillCallback) {
    TweenRecord& record = Record(index);
    if (!record.alive) {
        return;
    }
    // Cleared before anything else runs, so that a kill from within Kill or OnKill stops at the
    // check above and the slot is queued for release only once.
    record.alive = false;
    record.playing = false;
    _pendingRelease.push_back(index);
    TweenBehaviour::Of(record.kind).Kill(Context(index));
    // A sequence child was already taken off the live count by LeaveTopLevel, and its OnKill does
    // not run.
    if (record.parent != NO_TWEEN) {
        return;
    }
    _needsCompaction = true;
    --_liveCount;
    if (runKillCallback) {
        // The slot stays untouched until Collect, so the callback may run in place.
        if (auto& onKill = Extras(index).onKill) {
            RunCallback(index, onKill);
        }
    }
}

// Looks the tween up with Named rather than Find, so it also works when the owner has gone.
// Sequence children are left alone.
void TweenSystem::Drop(const Tween& tween) {
    TweenRecord* record = Named(tween);
    if (record != nullptr && record->parent == NO_TWEEN) {
        MarkDead(tween._index, false);
    }
}

void TweenSystem::LeaveTopLevel() {
    // Collect takes it out of the list of top-level tweens.
    --_liveCount;
    _needsCompaction = true;
}

// An index must leave _active before its slot becomes free: if Create reused it while it was still
// listed, the new tween would be listed twice and advanced twice per frame.
void TweenSystem::Collect() {
    if (_needsCompaction) {
        std::erase_if(_active, [this](uint32_t index) {
            const TweenRecord& record = Record(index);
            return !record.alive || record.parent != NO_TWEEN;
        });
        _needsCompaction = false;
    }
    for (uint32_t index : _pendingRelease) {
        Release(index);
    }
    _pendingRelease.clear();
}

// --- frame ---

void TweenSystem::Update(float deltaTime, float unscaledDeltaTime) {
    // A nested pass would advance tweens a second time, and its Collect would compact the list and
    // release slots under the outer loop.
    if (_updating) {
        Log::Warning("TweenSystem::Update: called from inside a tween callback; ignored");
        return;
    }
    _updating = true;
    // Tweens made by callbacks during this pass are appended behind `count` and wait for the
    // next Update.
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = _active[i];
        TweenRecord& record = Record(index);
        // Tweens that died or were placed in a sequence earlier in this pass stay listed until
        // Collect.
        if (!record.alive || record.parent != NO_TWEEN) {
            continue;
        }
        if (IsGone(record.link)) {
            MarkDead(index, false);
            continue;
        }
        if (!record.playing) {
            // A paused tween is not applied, so a destroyed target has to be noticed here.
            if (IsGone(record.target)) {
                MarkDead(index, false);
            }
            continue;
        }
        record.elapsed += record.realtime ? unscaledDeltaTime : deltaTime;
        record.busy = true;
        const double position = record.elapsed - record.loopStart;
        // With delay 0.5, duration 1 and loop 2, loopStart is 2.5: at 3.2 the position is 0.7 and
        // this path is taken, while at 3.499995 the end is within the tolerance and Goto takes
        // over. A duration of 0 can never pass this test.
        if (record.started && !record.completed && position >= 0.0 &&
            position < record.duration - TIME_EPSILON) {
            // Within the loop it was in last frame (the common case): no loop bookkeeping.
            if (Apply(index, record.loop, position, false)) {
                record.lastTime = record.elapsed;
                if (record.hasUpdateCallback) {
                    RunCallback(index, Extras(index).onUpdate);
                }
            }
        } else {
            Goto(index, record.elapsed, false);
        }
        // Must be cleared before HandleRequest, or the control calls made there would only queue
        // themselves again.
        record.busy = false;
        if (!record.alive) {
            continue;
        }
        if (record.request != TweenRequest::None) {
            HandleRequest(index);
        }
        // Checked after the request, so a tween completed by that request and kept without
        // auto-kill, which is no longer playing, is not finished twice.
        if (record.alive && record.completed && record.playing) {
            Finish(index);
        }
    }
    _updating = false;
    Collect();
}

// Without auto-kill the tween only stops: it keeps its slot and its handles stay valid, so it can
// be restarted.
void TweenSystem::Finish(uint32_t index) {
    TweenRecord& record = Record(index);
    if (record.autoKill) {
        MarkDead(index, true);
    } else {
        record.playing = false;
    }
}

// --- advancing ---

bool TweenSystem::Goto(uint32_t index, double time, bool silent) {
    // `time` counts from the tween's creation, delay included. Events come in a fixed order:
    // start, values, OnUpdate, OnComplete. False means the tween died or lost its target on the
    // way, and the caller must stop working on it.
    TweenRecord& record = Record(index);
    // Kept because `time` may be raised to the delay below, while lastTime has to record what the
    // caller asked for.
    const double requested = time;
    if (time < record.delay) {
        if (!record.started) {
            // Still waiting: only notice a dead target.
            if (IsGone(record.target)) {
                return LoseTarget(index);
            }
            return true;
        }
        // Rewound to before its start: show the start values.
        time = record.delay;
        silent = true;
    }
    if (!record.started) {
        if (silent) {
            return true;  // a rewind never starts a tween that has not started yet
        }
        if (!Begin(index)) {
            return false;
        }
    }
    const double local = time - record.delay;
    const double duration = record.duration;
    int loop = 0;
    double position = 0.0;
    bool finished = false;
    if (duration <= 0.0) {
        // A zero-length tween goes straight to its last loop. An endless one (-1) gets loop 0 and
        // ends too, which also keeps the division below away from zero.
        loop = std::max(record.loops, 1) - 1;
        finished = true;
    } else if (record.loops > 0 && local >= record.loops * duration - TIME_EPSILON) {
        // Stays in the last loop at its full length: three loops of 2 s at 6 s give loop 2,
        // position 2, not the start of a loop 3.
        loop = record.loops - 1;
        position = duration;
        finished = true;
    } else {
        // The tolerance lets a time just short of a boundary open the next loop: with duration 1
        // and local 1.999995 the loop is 2, and the position of -0.000005 is clamped to 0. The
        // upper bound keeps the cast within int range.
        const double loops = std::floor((local + TIME_EPSILON) / duration);
        loop = static_cast<int>(std::min(loops, static_cast<double>(INT32_MAX - 1)));
        position = std::clamp(local - loop * duration, 0.0, duration);
    }
    record.loopStart = record.delay + static_cast<double>(loop) * duration;
    if (loop != record.loop) {
        const bool forward = loop > record.loop;
        // Jumping from loop 1 to loop 4 applies the end of loop 1, then starts loop 4; loops 2 and
        // 3 are never applied.
        if (forward && !silent) {
            // Play out the loop that was running, so that its end and its events are not
            // skipped; whole loops jumped over in one frame are skipped.
            if (!Apply(index, record.loop, duration, false)) {
                return false;
            }
        }
        record.loop = loop;
        TweenBehaviour::Of(record.kind).StartLoop(Context(index), !forward || silent);
    }
    if (!Apply(index, loop, position, silent)) {
        return false;
    }
    record.lastTime = requested;
    if (!silent && record.hasUpdateCallback) {
        if (auto& onUpdate = Extras(index).onUpdate; onUpdate && !RunCallback(index, onUpdate)) {
            return false;
        }
    }
    if (!finished) {
        // Moving back before the end re-arms OnComplete for the next time the end is reached.
        record.completed = false;
    } else if (!record.completed) {
        // Set before the callback, so that OnComplete already sees the tween as completed. A
        // silent move to the end sets it without calling anything.
        record.completed = true;
        if (!silent) {
            if (auto& onComplete = Extras(index).onComplete;
                onComplete && !RunCallback(index, onComplete)) {
                return false;
            }
        }
    }
    return true;
}

bool TweenSystem::Begin(uint32_t index) {
    TweenRecord& record = Record(index);
    const TweenBehaviour& behaviour = TweenBehaviour::Of(record.kind);
    record.started = true;
    if (!record.easeSet) {
        // The default is read at the start rather than at creation, so a change to it in between
        // still counts.
        record.ease = behaviour.DefaultEase(_defaultEase);
    }
    float measure = 0.0f;  // what a speed-based tween covers: units or degrees
    if (!behaviour.Begin(Context(index), measure) || !record.alive) {
        return false;  // lost its target, or a getter killed it
    }
    if (record.speedBased && record.parent == NO_TWEEN && behaviour.SpeedBased()) {
        const float speed = record.duration;
        if (speed > 0.0f) {
            // The field held a speed until now: 10 units at speed 4 become 2.5 s. This must happen
            // once per tween, since a second pass would divide by a time. Sequence children skip
            // it and keep their duration in seconds.
            record.duration = measure / speed;
        } else {
            Log::Warning("Tweens: a speed-based tween has speed " + std::to_string(speed) +
                         "; it ends at once");
            record.duration = 0.0f;
        }
    }
    // Runs after the start values have been read and before the first value is written.
    if (auto& onStart = Extras(index).onStart) {
        return RunCallback(index, onStart);
    }
    return true;
}

// Inlined: it runs for every playing tween every frame.
[[gnu::always_inline]] inline bool TweenSystem::Apply(uint32_t index, int loop, double position,
                                                      bool silent) {
    TweenRecord& record = Record(index);
    // A zero-length tween has no position to divide, so it counts as being at the end of its loop.
    float ratio = record.duration > 0.0f ? static_cast<float>(position / record.duration) : 1.0f;
    TweenProgress progress;
    progress.backward = record.loopType == LoopType::Yoyo && (loop & 1) != 0;
    if (progress.backward) {
        // Mirrored before easing, so an odd yoyo loop retraces the same curve: a quarter into loop
        // 1 shows the value from three quarters into loop 0. A yoyo of two loops therefore ends at
        // its start value.
        ratio = 1.0f - ratio;
    }
    progress.eased = Evaluate(record.ease, ratio);
    // Incremental loops move start and end on by a whole loop each time.
    progress.loops = record.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
    progress.silent = silent;
    return TweenBehaviour::Of(record.kind).Apply({*this, index, record, Extras(index)}, progress);
}

// A top-level tween dies without OnKill, while a sequence child is only flagged, so that the rest
// of its sequence plays on. Always returns false, so callers can pass it straight on.
bool TweenSystem::LoseTarget(uint32_t index) {
    TweenRecord& record = Record(index);
    if (record.parent == NO_TWEEN) {
        MarkDead(index, false);
    } else {
        record.targetLost = true;
    }
    return false;
}

// --- control ---

void TweenSystem::RestartTween(uint32_t index) {
    TweenRecord& record = Record(index);
    // Rewinding now would change the loop and timing fields under the Goto or Apply still running
    // further up the stack.
    if (record.busy) {
        record.request = TweenRequest::Restart;
        return;
    }
    record.playing = true;
    record.completed = false;
    record.elapsed = 0.0;
    // A started tween is moved back silently, so its start values show at once without callbacks.
    // `started` stays set, so the start values are not read again.
    if (record.started) {
        record.busy = true;
        Goto(index, 0.0, true);
        record.busy = false;
    }
    // Has to follow the rewind, because Goto stores its own lastTime. A value below any real time
    // keeps the first application from being taken for a repeat.
    record.lastTime = -1.0;
    TweenBehaviour::Of(record.kind).Reset(Extras(index));
}

void TweenSystem::CompleteTween(uint32_t index) {
    TweenRecord& record = Record(index);
    if (record.busy) {
        // A queued CompleteAndKill is not weakened to a plain Complete.
        if (record.request != TweenRequest::CompleteAndKill) {
            record.request = TweenRequest::Complete;
        }
        return;
    }
    record.busy = true;
    // Start it first if it is still in its delay: a speed-based tween learns its duration then.
    if (record.started || Goto(index, record.delay, false)) {
        if (record.loops < 0) {
            record.loops = record.loop + 1;  // an endless tween ends with its current loop
        }
        // Worked out only after the start, which may have turned a speed into a duration. An
        // endless tween in loop 4 with delay 1 and duration 2 gets 5 loops and ends at 11.
        const double end = record.delay + static_cast<double>(record.loops) * record.duration;
        record.elapsed = std::max(record.elapsed, end);
        Goto(index, end, false);
    }
    record.busy = false;
    if (record.alive && record.completed) {
        Finish(index);
    }
}

// A plain kill takes effect at once, even in the tween's own callback; only one that completes
// first has to wait for a running advance.
void TweenSystem::KillTween(uint32_t index, bool complete) {
    TweenRecord& record = Record(index);
    if (complete) {
        if (record.busy) {
            record.request = TweenRequest::CompleteAndKill;
            return;
        }
        CompleteTween(index);
    }
    // With auto-kill, CompleteTween may have ended the tween already; MarkDead then returns early
    // and OnKill does not run again.
    MarkDead(index, true);
}

void TweenSystem::HandleRequest(uint32_t index) {
    TweenRecord& record = Record(index);
    const TweenRequest request = record.request;
    // Cleared before acting, so that a request made by a callback during the action is not wiped
    // afterwards.
    record.request = TweenRequest::None;
    switch (request) {
        case TweenRequest::None:
            break;
        case TweenRequest::Complete:
            CompleteTween(index);
            break;
        case TweenRequest::CompleteAndKill:
            KillTween(index, true);
            break;
        case TweenRequest::Restart:
            RestartTween(index);
            break;
    }
}

void TweenSystem::KillAll(bool complete) {
    // The count is fixed up front, so tweens created by the callbacks run here survive. Indexing
    // is needed because those creations can reallocate the list.
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = _active[i];
        const TweenRecord& record = Record(index);
        if (record.alive && record.parent == NO_TWEEN) {
            KillTween(index, complete);
        }
    }
}

// --- ids ---

void TweenSystem::RegisterAnimation(TweenAnimation& animation) {
    // Entries whose animation has gone are swept out here and when unregistering, so the list does
    // not gather empty references.
    std::erase_if(_animations, [](const Ref<TweenAnimation>& each) { return !each; });
    _animations.emplace_back(animation);
}

void TweenSystem::UnregisterAnimation(TweenAnimation& animation) {
    std::erase_if(_animations, [&animation](const Ref<TweenAnimation>& each) {
        return !each || each.Get() == &animation;
    });
}

// The action is called with either a TweenAnimation or a Tween, so it must accept both. Returns
// how many of the two were reached together.
template <class Action>
int TweenSystem::ForEachWithId(std::string_view id, const Action& action) {
    int reached = 0;
    // Animations first: their tweens carry no id, so nothing is reached twice.
    for (size_t i = 0; i < _animations.size(); ++i) {
        TweenAnimation* animation = _animations[i].Get();
        if (animation != nullptr && animation->AnimationId() == id) {
            action(*animation);
            ++reached;
        }
    }
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = _active[i];
        const TweenRecord& record = Record(index);
        // Tweens inside a sequence are not reached by their own id, since their sequence drives
        // them.
        if (record.alive && record.parent == NO_TWEEN && Extras(index).id == id &&
            !IsGone(record.link)) {
            Tween handle = HandleOf(index);
            action(handle);
            ++reached;
        }
    }
    return reached;
}

int TweenSystem::PlayById(std::string_view id) {
    return ForEachWithId(id, [](auto& each) { each.Play(); });
}

int TweenSystem::PauseById(std::string_view id) {
    return ForEachWithId(id, [](auto& each) { each.Pause(); });
}

int TweenSystem::RestartById(std::string_view id) {
    return ForEachWithId(id, [](auto& each) { each.Restart(); });
}

int TweenSystem::KillById(std::string_view id, bool complete) {
    return ForEachWithId(id, [complete](auto& each) {
        // `complete` applies to plain tweens only; an animation is killed without it.
        if constexpr (std::is_same_v<std::decay_t<decltype(each)>, Tween>) {
            each.Kill(complete);
        } else {
            each.Kill();
        }
    });
}

}  // namespace engine
