#include "engine/tween/tween_system.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

#include <glm/ext/quaternion_exponential.hpp>

#include "engine/core/log.h"
#include "engine/math/rotation.h"
#include "engine/scene/scene_node.h"
#include "engine/tween/tween_animation.h"
#include "engine/tween/tween_record.h"

namespace engine {
namespace {

TweenSystem* current = nullptr;
// Each system numbers its slots' generations from its own base, so that a handle kept from a
// destroyed system does not name a tween of the next one.
uint32_t nextGenerationBase = 1;

constexpr uint32_t PAGE_SHIFT = 10;
constexpr uint32_t PAGE_SIZE = 1u << PAGE_SHIFT;
constexpr uint32_t PAGE_MASK = PAGE_SIZE - 1;
// Frame times are summed in float steps: a tween whose end is this close counts as ended, so
// that N frames of 1/N second end a one-second tween on the N-th frame.
constexpr double TIME_EPSILON = 1e-5;

// from -> to at eased progress e: exact at both ends and, for e within [0, 1], never outside the
// two values (rounding must not overshoot the end of a linear move).
float Mix(float from, float to, float e) {
    if (e == 1.0f) {
        return to;
    }
    const float value = from + (to - from) * e;
    if (e > 0.0f && e < 1.0f) {
        return std::clamp(value, std::min(from, to), std::max(from, to));
    }
    return value;
}

Vec3 Mix(Vec3 from, Vec3 to, float e) {
    return {Mix(from.x, to.x, e), Mix(from.y, to.y, e), Mix(from.z, to.z, e)};
}

double Mix(double from, double to, float e) {
    if (e == 1.0f) {
        return to;
    }
    const double value = from + (to - from) * static_cast<double>(e);
    if (e > 0.0f && e < 1.0f) {
        return std::clamp(value, std::min(from, to), std::max(from, to));
    }
    return value;
}

bool IsWorldRotation(TweenKind kind) {
    return kind == TweenKind::Rotate || kind == TweenKind::RotateEuler ||
           kind == TweenKind::RotateAdd;
}

// The start and end of a value tween from the value found when it starts and the value given.
template <class T>
void SetupEnds(bool isFrom, bool relative, T current, T given, T& from, T& to) {
    const T other = relative ? current + given : given;
    if (isFrom) {
        from = other;
        to = current;
    } else {
        from = current;
        to = other;
    }
}

}  // namespace

struct TweenSystem::Page {
    std::array<TweenRecord, PAGE_SIZE> records;
    std::array<TweenExtras, PAGE_SIZE> extras;
};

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
    return _pages[index >> PAGE_SHIFT]->records[index & PAGE_MASK];
}

TweenExtras& TweenSystem::Extras(uint32_t index) {
    return _pages[index >> PAGE_SHIFT]->extras[index & PAGE_MASK];
}

TweenRecord* TweenSystem::Find(const Tween& tween) {
    if (tween._index >= _capacity) {
        return nullptr;
    }
    TweenRecord& record = Record(tween._index);
    return record.alive && record.generation == tween._generation ? &record : nullptr;
}

Tween TweenSystem::HandleOf(uint32_t index) {
    return Tween(index, Record(index).generation);
}

void TweenSystem::Reserve(size_t count) {
    while (_pages.size() * PAGE_SIZE < count) {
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
        index = _capacity;
        if (index >= _pages.size() * PAGE_SIZE) {
            Reserve(static_cast<size_t>(index) + 1);
        }
        ++_capacity;
    }
    TweenRecord& record = Record(index);
    const uint32_t generation = record.generation;
    record = TweenRecord{};
    record.generation = generation;
    record.kind = kind;
    record.alive = true;
    record.playing = true;
    record.ease = _defaultEase;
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

void TweenSystem::Release(uint32_t index) {
    TweenRecord& record = Record(index);
    TweenExtras& extras = Extras(index);
    record.alive = false;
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
    }
    if (extras.sequence) {
        extras.sequence->Clear();
    }
    _free.push_back(index);
}

void TweenSystem::MarkDead(uint32_t index, bool runKillCallback) {
    TweenRecord& record = Record(index);
    if (!record.alive) {
        return;
    }
    record.alive = false;
    record.playing = false;
    _pendingRelease.push_back(index);
    if (record.kind == TweenKind::Sequence) {
        if (const auto& sequence = Extras(index).sequence) {
            for (const SequenceItem& item : sequence->items) {
                if (item.child != NO_TWEEN) {
                    MarkDead(item.child, false);
                }
            }
        }
    }
    if (record.parent != NO_TWEEN) {
        return;
    }
    _needsCompaction = true;
    --_liveCount;
    if (runKillCallback) {
        // The slot stays untouched until Collect, so the callback may run in place.
        if (auto& onKill = Extras(index).onKill) {
            onKill();
        }
    }
}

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
        if (!record.alive || record.parent != NO_TWEEN) {
            continue;
        }
        if (record.link.index != 0 && Object::Resolve(record.link) == nullptr) {
            MarkDead(index, false);
            continue;
        }
        if (!record.playing) {
            if (record.target.index != 0 && Object::Resolve(record.target) == nullptr) {
                MarkDead(index, false);
            }
            continue;
        }
        record.elapsed += record.realtime ? unscaledDeltaTime : deltaTime;
        record.busy = true;
        const double position = record.elapsed - record.loopStart;
        if (record.started && !record.completed && position >= 0.0 &&
            position < record.duration - TIME_EPSILON) {
            // Within the loop it was in last frame (the common case): no loop bookkeeping.
            if (Apply(index, record.loop, position, false)) {
                record.lastTime = record.elapsed;
                if (record.hasUpdateCallback) {
                    Extras(index).onUpdate();
                }
            }
        } else {
            Goto(index, record.elapsed, false);
        }
        record.busy = false;
        if (!record.alive) {
            continue;
        }
        if (record.request != TweenRequest::None) {
            HandleRequest(index);
        }
        if (record.alive && record.completed && record.playing) {
            Finish(index);
        }
    }
    _updating = false;
    Collect();
}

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
    TweenRecord& record = Record(index);
    const double requested = time;
    if (time < record.delay) {
        if (!record.started) {
            // Still waiting: only notice a dead target.
            return record.target.index == 0 || TargetNode(index) != nullptr;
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
        loop = std::max(record.loops, 1) - 1;
        finished = true;
    } else if (record.loops > 0 && local >= record.loops * duration - TIME_EPSILON) {
        loop = record.loops - 1;
        position = duration;
        finished = true;
    } else {
        const double loops = std::floor((local + TIME_EPSILON) / duration);
        loop = static_cast<int>(std::min(loops, static_cast<double>(INT32_MAX - 1)));
        position = std::clamp(local - loop * duration, 0.0, duration);
    }
    record.loopStart = record.delay + static_cast<double>(loop) * duration;
    if (loop != record.loop) {
        const bool forward = loop > record.loop;
        if (forward && !silent) {
            // Play out the loop that was running, so that its end and its events are not
            // skipped; whole loops jumped over in one frame are skipped.
            if (!Apply(index, record.loop, duration, false)) {
                return false;
            }
        }
        record.loop = loop;
        StartLoop(index, !forward || silent);
    }
    if (!Apply(index, loop, position, silent)) {
        return false;
    }
    record.lastTime = requested;
    if (!silent && record.hasUpdateCallback) {
        if (auto& onUpdate = Extras(index).onUpdate) {
            onUpdate();
            if (!record.alive) {
                return false;
            }
        }
    }
    if (!finished) {
        record.completed = false;
    } else if (!record.completed) {
        record.completed = true;
        if (!silent) {
            if (auto& onComplete = Extras(index).onComplete) {
                onComplete();
                if (!record.alive) {
                    return false;
                }
            }
        }
    }
    return true;
}

void TweenSystem::StartLoop(uint32_t index, bool rewinding) {
    TweenRecord& record = Record(index);
    TweenExtras& extras = Extras(index);
    if (record.kind == TweenKind::Path && extras.path) {
        extras.path->reportedPoints = 0;
    } else if (record.kind == TweenKind::Sequence && extras.sequence && !rewinding &&
               record.loopType != LoopType::Yoyo) {
        // A restarting sequence rewinds its children to their start values before playing on.
        DriveSequence(index, 0.0, true);
        extras.sequence->lastTimeline = -1.0;
    }
}

bool TweenSystem::Begin(uint32_t index) {
    TweenRecord& record = Record(index);
    TweenExtras& extras = Extras(index);
    record.started = true;
    if (!record.easeSet) {
        record.ease = record.kind == TweenKind::Sequence ? Ease::Linear : _defaultEase;
    }
    float measure = 0.0f;  // what a speed-based tween covers: units or degrees
    switch (record.kind) {
        case TweenKind::Move:
        case TweenKind::LocalMove:
        case TweenKind::Scale: {
            SceneNode* node = TargetNode(index);
            if (node == nullptr) {
                return false;
            }
            const Vec3 now = record.kind == TweenKind::Move        ? node->Position()
                             : record.kind == TweenKind::LocalMove ? node->LocalPosition()
                                                                   : node->LocalScale();
            SetupEnds(record.isFrom, record.relative, now, record.to, record.from, record.to);
            measure = glm::length(record.to - record.from);
            break;
        }
        case TweenKind::Rotate:
        case TweenKind::LocalRotate:
        case TweenKind::RotateEuler:
        case TweenKind::LocalRotateEuler:
        case TweenKind::RotateAdd:
        case TweenKind::LocalRotateAdd: {
            SceneNode* node = TargetNode(index);
            if (node == nullptr) {
                return false;
            }
            const Quat now =
                IsWorldRotation(record.kind) ? node->Rotation() : node->LocalRotation();
            if (record.kind == TweenKind::Rotate || record.kind == TweenKind::LocalRotate) {
                // Relative: the given rotation is applied about the node's own axes.
                const Quat other = record.relative ? now * record.toRotation : record.toRotation;
                record.fromRotation = record.isFrom ? other : now;
                record.toRotation = record.isFrom ? now : other;
                measure = AngleBetween(record.fromRotation, record.toRotation);
            } else if (record.kind == TweenKind::RotateEuler ||
                       record.kind == TweenKind::LocalRotateEuler) {
                SetupEnds(record.isFrom, record.relative, EulerFromQuat(now), record.to,
                          record.from, record.to);
                measure = glm::length(record.to - record.from);
            } else {
                // Adding a delta is relative by nature; "from" starts turned by the delta and
                // turns back.
                record.fromRotation = record.isFrom ? now * QuatFromEuler(record.to) : now;
                if (record.isFrom) {
                    record.to = -record.to;
                }
                measure = glm::length(record.to);
            }
            break;
        }
        case TweenKind::FloatValue: {
            auto& access = std::get<FloatAccess>(extras.access);
            const float now = access.get ? access.get() : 0.0f;
            SetupEnds(record.isFrom, record.relative, now, record.to.x, record.from.x, record.to.x);
            measure = std::abs(record.to.x - record.from.x);
            break;
        }
        case TweenKind::Vec3Value: {
            auto& access = std::get<Vec3Access>(extras.access);
            const Vec3 now = access.get ? access.get() : VEC3_ZERO;
            SetupEnds(record.isFrom, record.relative, now, record.to, record.from, record.to);
            measure = glm::length(record.to - record.from);
            break;
        }
        case TweenKind::DoubleValue: {
            auto& access = std::get<DoubleAccess>(extras.access);
            const double now = access.get ? access.get() : 0.0;
            SetupEnds(record.isFrom, record.relative, now, access.to, access.from, access.to);
            measure = static_cast<float>(std::abs(access.to - access.from));
            break;
        }
        case TweenKind::Path: {
            SceneNode* node = TargetNode(index);
            if (node == nullptr) {
                return false;
            }
            TweenPathData& path = *extras.path;
            const Vec3 start = node->Position();
            path.path.Build(start, path.waypoints, path.type, path.resolution,
                            record.relative ? start : VEC3_ZERO);
            path.reportedPoints = 0;
            measure = path.path.Length();
            break;
        }
        case TweenKind::Sequence:
        case TweenKind::Callback:
            break;
    }
    if (!record.alive) {
        return false;  // a getter killed it
    }
    if (record.speedBased && record.parent == NO_TWEEN && record.kind != TweenKind::Sequence &&
        record.kind != TweenKind::Callback) {
        const float speed = record.duration;
        if (speed > 0.0f) {
            record.duration = measure / speed;
        } else {
            Log::Warning("Tweens: a speed-based tween has speed " + std::to_string(speed) +
                         "; it ends at once");
            record.duration = 0.0f;
        }
    }
    if (auto& onStart = extras.onStart) {
        onStart();
        if (!record.alive) {
            return false;
        }
    }
    return true;
}

bool TweenSystem::Apply(uint32_t index, int loop, double position, bool silent) {
    TweenRecord& record = Record(index);
    float ratio = record.duration > 0.0f ? static_cast<float>(position / record.duration) : 1.0f;
    const bool backward = record.loopType == LoopType::Yoyo && (loop & 1) != 0;
    if (backward) {
        ratio = 1.0f - ratio;
    }
    const float e = Evaluate(record.ease, ratio);
    // Incremental loops move start and end on by a whole loop each time.
    const float k = record.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
    switch (record.kind) {
        case TweenKind::Move:
        case TweenKind::LocalMove:
        case TweenKind::Scale: {
            SceneNode* node = TargetNode(index);
            if (node == nullptr) {
                return false;
            }
            const Vec3 step = (record.to - record.from) * k;
            const Vec3 value = Mix(record.from + step, record.to + step, e);
            if (record.kind == TweenKind::Move) {
                node->SetPosition(value);
            } else if (record.kind == TweenKind::LocalMove) {
                node->SetLocalPosition(value);
            } else {
                node->SetLocalScale(value);
            }
            return true;
        }
        case TweenKind::Rotate:
        case TweenKind::LocalRotate:
        case TweenKind::RotateEuler:
        case TweenKind::LocalRotateEuler:
        case TweenKind::RotateAdd:
        case TweenKind::LocalRotateAdd: {
            SceneNode* node = TargetNode(index);
            if (node == nullptr) {
                return false;
            }
            Quat value;
            if (record.kind == TweenKind::Rotate || record.kind == TweenKind::LocalRotate) {
                Quat from = record.fromRotation;
                Quat to = record.toRotation;
                if (k > 0.0f) {
                    Quat step = to * glm::inverse(from);
                    if (step.w < 0.0f) {
                        step = -step;  // the short way round
                    }
                    from = glm::normalize(glm::pow(step, k)) * from;
                    to = step * from;
                }
                value = e == 1.0f ? to : glm::slerp(from, to, e);
            } else if (record.kind == TweenKind::RotateEuler ||
                       record.kind == TweenKind::LocalRotateEuler) {
                const Vec3 step = (record.to - record.from) * k;
                value = QuatFromEuler(Mix(record.from + step, record.to + step, e));
            } else {
                value = record.fromRotation * QuatFromEuler(record.to * (k + e));
            }
            if (IsWorldRotation(record.kind)) {
                node->SetRotation(value);
            } else {
                node->SetLocalRotation(value);
            }
            return true;
        }
        case TweenKind::FloatValue: {
            auto& access = std::get<FloatAccess>(Extras(index).access);
            const float step = (record.to.x - record.from.x) * k;
            if (access.set) {
                access.set(Mix(record.from.x + step, record.to.x + step, e));
            }
            return record.alive;
        }
        case TweenKind::Vec3Value: {
            auto& access = std::get<Vec3Access>(Extras(index).access);
            const Vec3 step = (record.to - record.from) * k;
            if (access.set) {
                access.set(Mix(record.from + step, record.to + step, e));
            }
            return record.alive;
        }
        case TweenKind::DoubleValue: {
            auto& access = std::get<DoubleAccess>(Extras(index).access);
            const double step = (access.to - access.from) * static_cast<double>(k);
            if (access.set) {
                access.set(Mix(access.from + step, access.to + step, e));
            }
            return record.alive;
        }
        case TweenKind::Path: {
            SceneNode* node = TargetNode(index);
            if (node == nullptr) {
                return false;
            }
            return ApplyPath(index, *node, e, k, backward, silent);
        }
        case TweenKind::Sequence:
            return DriveSequence(index, static_cast<double>(e) * record.duration, silent);
        case TweenKind::Callback:
            return true;
    }
    return true;
}

bool TweenSystem::ApplyPath(uint32_t index, SceneNode& node, float eased, float loops,
                            bool backward, bool silent) {
    TweenRecord& record = Record(index);
    TweenPathData& data = *Extras(index).path;
    const TweenPath& path = data.path;
    const float length = path.Length();
    const float distance = std::clamp(eased, 0.0f, 1.0f) * length;
    const Vec3 along = path.PositionAt(distance, &data.cursor);
    const Vec3 offset = (path.Point(path.PointCount() - 1) - path.Point(0)) * loops;
    node.SetPosition(along + offset);

    if (data.orient && data.mode == PathMode::Full3D && length > 0.0f) {
        // Look at the point `ahead` further on in the direction of travel; within `ahead` of the
        // end, keep the direction the node had when it got there.
        const float ahead = std::max(data.lookAhead, 1e-4f) * length;
        Vec3 direction;
        size_t* cursor = &data.aheadCursor;
        if (!backward) {
            direction = distance + ahead <= length
                            ? path.PositionAt(distance + ahead, cursor) - along
                            : path.PositionAt(length) - path.PositionAt(length - ahead, cursor);
        } else {
            direction = distance - ahead >= 0.0f
                            ? path.PositionAt(distance - ahead, cursor) - along
                            : path.PositionAt(0.0f) - path.PositionAt(ahead, cursor);
        }
        if (glm::length(direction) > 1e-6f) {
            node.SetRotation(LookRotation(direction));
        }
    }

    auto& onWaypoint = Extras(index).onWaypoint;
    if (!onWaypoint) {
        return true;
    }
    // Path points passed so far in this loop, counted in the direction of travel.
    const std::vector<float>& points = path.PointDistances();
    const int count = static_cast<int>(points.size());
    int passed = 0;
    if (!backward) {
        passed = silent
                     ? static_cast<int>(std::lower_bound(points.begin(), points.end(), distance) -
                                        points.begin())
                     : static_cast<int>(std::upper_bound(points.begin(), points.end(), distance) -
                                        points.begin());
    } else {
        passed = silent ? static_cast<int>(points.end() -
                                           std::upper_bound(points.begin(), points.end(), distance))
                        : static_cast<int>(points.end() - std::lower_bound(points.begin(),
                                                                           points.end(), distance));
    }
    if (silent) {
        // A rewind: points exactly here are reported again when playing on.
        data.reportedPoints = passed;
        return true;
    }
    while (data.reportedPoints < passed) {
        const int point = backward ? count - 1 - data.reportedPoints : data.reportedPoints;
        ++data.reportedPoints;
        onWaypoint(point);
        if (!record.alive) {
            return false;
        }
    }
    return true;
}

bool TweenSystem::DriveSequence(uint32_t index, double timeline, bool silent) {
    TweenRecord& record = Record(index);
    SequenceData& data = *Extras(index).sequence;
    const double previous = data.lastTimeline;
    const std::vector<SequenceItem>& items = data.items;
    if (timeline >= previous) {
        // Forward: earlier items first, so that later ones on the same property win.
        for (size_t i = 0; i < items.size(); ++i) {
            const SequenceItem& item = items[i];
            if (item.child == NO_TWEEN) {
                // Shifted by the time tolerance, the same way in every frame, so a callback
                // runs exactly once however the frame times add up.
                const double at = item.start - TIME_EPSILON;
                if (!silent && previous < at && at <= timeline) {
                    data.callbacks[item.callback]();
                    if (!record.alive) {
                        return false;
                    }
                }
                continue;
            }
            const TweenRecord& child = Record(item.child);
            if (!child.alive || child.targetLost || timeline < item.start) {
                continue;
            }
            double local = timeline - item.start;
            if (local >= item.length - TIME_EPSILON) {
                local = item.length;  // the sequence's float duration may round below it
            }
            if (child.started && local == child.lastTime) {
                continue;  // resting at its end
            }
            Goto(item.child, local, silent);
            if (!record.alive) {
                return false;
            }
        }
    } else {
        // Backward: later items first, so that earlier ones win.
        for (size_t i = items.size(); i-- > 0;) {
            const SequenceItem& item = items[i];
            if (item.child == NO_TWEEN) {
                const double at = item.start + TIME_EPSILON;
                if (!silent && timeline <= at && at < previous) {
                    data.callbacks[item.callback]();
                    if (!record.alive) {
                        return false;
                    }
                }
                continue;
            }
            const TweenRecord& child = Record(item.child);
            if (!child.alive || child.targetLost || !child.started) {
                continue;
            }
            const double local = std::clamp(timeline - item.start, 0.0, item.length);
            if (local == child.lastTime) {
                continue;
            }
            Goto(item.child, local, silent);
            if (!record.alive) {
                return false;
            }
        }
    }
    // A rewind to the very start lets callbacks at time 0 run again.
    data.lastTimeline = silent && timeline <= 0.0 ? -1.0 : timeline;
    return true;
}

SceneNode* TweenSystem::TargetNode(uint32_t index) {
    auto* node = static_cast<SceneNode*>(Object::Resolve(Record(index).target));
    if (node == nullptr) {
        LoseTarget(index);
    }
    return node;
}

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
    if (record.busy) {
        record.request = TweenRequest::Restart;
        return;
    }
    record.playing = true;
    record.completed = false;
    record.elapsed = 0.0;
    if (record.started) {
        record.busy = true;
        Goto(index, 0.0, true);
        record.busy = false;
    }
    record.lastTime = -1.0;
    TweenExtras& extras = Extras(index);
    if (extras.path) {
        extras.path->reportedPoints = 0;
    }
    if (extras.sequence) {
        extras.sequence->lastTimeline = -1.0;
    }
}

void TweenSystem::CompleteTween(uint32_t index) {
    TweenRecord& record = Record(index);
    if (record.busy) {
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
        const double end = record.delay + static_cast<double>(record.loops) * record.duration;
        record.elapsed = std::max(record.elapsed, end);
        Goto(index, end, false);
    }
    record.busy = false;
    if (record.alive && record.completed) {
        Finish(index);
    }
}

void TweenSystem::KillTween(uint32_t index, bool complete) {
    TweenRecord& record = Record(index);
    if (complete) {
        if (record.busy) {
            record.request = TweenRequest::CompleteAndKill;
            return;
        }
        CompleteTween(index);
    }
    MarkDead(index, true);
}

void TweenSystem::HandleRequest(uint32_t index) {
    TweenRecord& record = Record(index);
    const TweenRequest request = record.request;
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
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        const uint32_t index = _active[i];
        const TweenRecord& record = Record(index);
        if (record.alive && record.parent == NO_TWEEN) {
            KillTween(index, complete);
        }
    }
}

// --- sequences ---

TweenRecord* TweenSystem::BuildableSequence(const Tween& sequence, const char* call) {
    TweenRecord* record = Find(sequence);
    if (record == nullptr || record->kind != TweenKind::Sequence) {
        return nullptr;
    }
    if (record->started) {
        Log::Warning(std::string("TweenSequence::") + call +
                     ": the sequence has already started; nothing is added");
        return nullptr;
    }
    if (record->parent != NO_TWEEN) {
        // The outer sequence measured its length when it was placed.
        Log::Warning(std::string("TweenSequence::") + call +
                     ": the sequence is already placed in another one; nothing is added");
        return nullptr;
    }
    return record;
}

bool TweenSystem::Place(uint32_t sequence, const Tween& child, double at, const char* call) {
    TweenRecord* placed = Find(child);
    if (placed == nullptr) {
        Log::Warning(std::string("TweenSequence::") + call +
                     ": the tween is not active (killed or finished); nothing is added");
        return false;
    }
    if (placed->parent != NO_TWEEN) {
        Log::Warning(std::string("TweenSequence::") + call +
                     ": the tween is already in a sequence; nothing is added");
        return false;
    }
    for (uint32_t above = sequence; above != NO_TWEEN; above = Record(above).parent) {
        if (above == child._index) {
            Log::Warning(std::string("TweenSequence::") + call +
                         ": a sequence cannot contain itself; nothing is added");
            return false;
        }
    }
    if (placed->loops < 0) {
        Log::Warning(std::string("TweenSequence::") + call +
                     ": endless loops cannot be placed in a sequence; it plays one loop");
        placed->loops = 1;
    }
    if (placed->speedBased && placed->kind != TweenKind::Sequence) {
        Log::Warning(std::string("TweenSequence::") + call +
                     ": speed-based timing is ignored in a sequence; its value is a duration");
        placed->speedBased = false;
    }
    // The sequence owns it from now on; whatever it did on its own is forgotten.
    placed->parent = sequence;
    placed->playing = true;
    placed->started = false;
    placed->completed = false;
    placed->loop = 0;
    placed->elapsed = 0.0;
    placed->lastTime = -1.0;
    --_liveCount;
    _needsCompaction = true;

    SequenceItem item;
    item.start = std::max(at, 0.0);
    item.length = placed->delay + static_cast<double>(placed->loops) * placed->duration;
    item.child = child._index;
    SequenceData& data = *Extras(sequence).sequence;
    const auto position =
        std::upper_bound(data.items.begin(), data.items.end(), item.start,
                         [](double start, const SequenceItem& each) { return start < each.start; });
    data.items.insert(position, item);
    data.lastStart = item.start;
    TweenRecord& record = Record(sequence);
    record.duration = std::max(record.duration, static_cast<float>(item.start + item.length));
    return true;
}

void TweenSystem::PlaceCallback(uint32_t sequence, double at, std::function<void()> callback,
                                const char* call) {
    if (!callback) {
        Log::Warning(std::string("TweenSequence::") + call + ": empty callback; nothing is added");
        return;
    }
    SequenceData& data = *Extras(sequence).sequence;
    SequenceItem item;
    item.start = std::max(at, 0.0);
    item.callback = static_cast<uint32_t>(data.callbacks.size());
    data.callbacks.push_back(std::move(callback));
    const auto position =
        std::upper_bound(data.items.begin(), data.items.end(), item.start,
                         [](double start, const SequenceItem& each) { return start < each.start; });
    data.items.insert(position, item);
    TweenRecord& record = Record(sequence);
    record.duration = std::max(record.duration, static_cast<float>(item.start));
}

// --- ids ---

void TweenSystem::RegisterAnimation(TweenAnimation& animation) {
    std::erase_if(_animations, [](const Ref<TweenAnimation>& each) { return !each; });
    _animations.emplace_back(animation);
}

void TweenSystem::UnregisterAnimation(TweenAnimation& animation) {
    std::erase_if(_animations, [&animation](const Ref<TweenAnimation>& each) {
        return !each || each.Get() == &animation;
    });
}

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
        if (record.alive && record.parent == NO_TWEEN && Extras(index).id == id) {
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
        if constexpr (std::is_same_v<std::decay_t<decltype(each)>, Tween>) {
            each.Kill(complete);
        } else {
            each.Kill();
        }
    });
}

}  // namespace engine
