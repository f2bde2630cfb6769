// The pooled storage of one tween inside a TweenSystem. TweenRecord holds what the frame loop
// reads for every tween every frame; TweenExtras holds what only some tweens need (callbacks,
// value getters and setters, path geometry, sequence contents). Both live in pages of the
// system's pool at the same index; a Tween handle names the index and the record's generation.
// Internal to engine/tween: game code only ever holds Tween handles.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/types.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_options.h"
#include "engine/tween/tween_path.h"

namespace engine {

inline constexpr uint32_t NO_TWEEN = UINT32_MAX;

enum class TweenKind : uint8_t {
    Move,              // world position
    LocalMove,         // local position
    Rotate,            // world rotation, shortest way (fromRotation -> toRotation)
    LocalRotate,       // local rotation, shortest way
    RotateEuler,       // world rotation through Euler angles (from -> to, degrees)
    LocalRotateEuler,  // local rotation through Euler angles
    RotateAdd,         // world rotation: fromRotation turned by the Euler delta `to`
    LocalRotateAdd,    // local rotation: fromRotation turned by the Euler delta `to`
    Scale,             // local scale
    FloatValue,        // getter / setter, value in from.x / to.x
    Vec3Value,         // getter / setter
    DoubleValue,       // getter / setter (also 64-bit integers), values in DoubleAccess
    Path,              // world position along a TweenPath
    Sequence,          // drives the tweens placed in it
    Callback,          // a delayed call: no value, its OnComplete is the call
};

// Control calls that arrive while the tween is being advanced (from its own callbacks) wait until
// the advance has finished.
enum class TweenRequest : uint8_t { None, Complete, CompleteAndKill, Restart };

// Two cache lines: the first holds what every tween reads every frame (state and timing), the
// second its values. Flags are bits so that the first line has room for the timing.
struct alignas(64) TweenRecord {
    uint32_t generation = 1;
    uint32_t parent = NO_TWEEN;  // the sequence that owns this tween
    TweenKind kind = TweenKind::Callback;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    TweenRequest request = TweenRequest::None;
    bool alive : 1 = false;
    bool playing : 1 = false;
    bool started : 1 = false;    // start values read, OnStart run
    bool completed : 1 = false;  // the last loop has ended
    bool easeSet : 1 = false;    // false: the system's default ease is taken when it starts
    bool autoKill : 1 = true;
    bool realtime : 1 = false;
    bool speedBased : 1 = false;
    bool relative : 1 = false;
    bool isFrom : 1 = false;
    bool targetLost : 1 = false;  // a sequence child whose node died: skipped from then on
    bool busy : 1 = false;        // being advanced right now
    bool hasUpdateCallback : 1 = false;
    int32_t loops = 1;  // -1: endless
    int32_t loop = 0;   // the loop being played
    float delay = 0.0f;
    float duration = 0.0f;   // one loop, seconds; a speed until a speed-based tween starts
    double elapsed = 0.0;    // top-level tweens: time given so far, delay included
    double loopStart = 0.0;  // where the current loop began: delay + loop * duration
    ObjectId target;         // the node a node tween writes
    double lastTime = -1.0;  // the time last applied (sequence children skip repeats)

    Vec3 from{0.0f};
    Vec3 to{0.0f};
    Quat fromRotation = QUAT_IDENTITY;
    Quat toRotation = QUAT_IDENTITY;
    ObjectId link;  // the owner: its death kills the tween, callbacks run as its work
};

static_assert(sizeof(TweenRecord) == 128, "two cache lines per tween record");

// Setters first: they run every frame, getters only when the tween starts.
struct FloatAccess {
    std::function<void(float)> set;
    std::function<float()> get;
};

struct Vec3Access {
    std::function<void(Vec3)> set;
    std::function<Vec3()> get;
};

struct DoubleAccess {
    std::function<void(double)> set;
    std::function<double()> get;
    double from = 0.0;
    double to = 0.0;
};

using ValueAccess = std::variant<std::monostate, FloatAccess, Vec3Access, DoubleAccess>;

struct TweenPathData {
    std::vector<Vec3> waypoints;  // as given; the path itself starts at the node
    TweenPath path;
    PathType type = PathType::Linear;
    PathMode mode = PathMode::Full3D;
    int resolution = 10;
    bool orient = false;
    float lookAhead = 0.01f;  // fraction of the whole length
    int reportedPoints = 0;   // path points reported in the current loop
    size_t cursor = 0;        // where the position and the look-ahead point were last found
    size_t aheadCursor = 0;

    void Clear() {
        waypoints.clear();
        path.Clear();
        type = PathType::Linear;
        mode = PathMode::Full3D;
        resolution = 10;
        orient = false;
        lookAhead = 0.01f;
        reportedPoints = 0;
        cursor = 0;
        aheadCursor = 0;
    }
};

struct SequenceItem {
    double start = 0.0;         // seconds into the sequence's timeline
    double length = 0.0;        // the child's delay plus all its loops; 0 for callbacks
    uint32_t child = NO_TWEEN;  // NO_TWEEN: a callback
    uint32_t callback = 0;      // index into SequenceData::callbacks
};

struct SequenceData {
    std::vector<SequenceItem> items;  // ordered by start, then by placement
    std::vector<std::function<void()>> callbacks;
    double lastStart = 0.0;      // where the last Append / Insert went (Join uses it)
    double lastTimeline = -1.0;  // the timeline time last applied; -1 before the start

    void Clear() {
        items.clear();
        callbacks.clear();
        lastStart = 0.0;
        lastTimeline = -1.0;
    }
};

struct alignas(64) TweenExtras {
    // First: a value tween's setter is the one thing here that is read every frame.
    ValueAccess access;
    std::string id;
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::function<void()> onKill;
    std::function<void(int)> onWaypoint;
    // How the slot's last tweens ended, newest in bit 0: 1 when it had played through its last
    // loop (Tween::IsComplete of a handle whose tween has gone).
    uint64_t completedHistory = 0;
    // Made on first use and kept with the slot, so that a reused slot keeps its capacity.
    std::unique_ptr<TweenPathData> path;
    std::unique_ptr<SequenceData> sequence;
};

}  // namespace engine
