/*
 * Turns each factory call into an entry in the current TweenSystem and returns a handle to it.
 * Node tweens go through NodeTween and value tweens through ValueTween; both check the system and
 * the target before Create, so a refused call leaves no half-filled entry behind. Float, vector
 * and rotation ends go in the TweenRecord, while waypoints, accessors, callbacks and sequence data
 * go in the TweenExtras at the same index. The ById calls only forward to the system.
 */
#include "engine/tween/tweens.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/math/rotation.h"
#include "engine/scene/scene_node.h"
#include "engine/tween/tween_path.h"
#include "engine/tween/tween_record.h"
#include "engine/tween/tween_system.h"

namespace engine {
namespace {

// `call` is the public factory's name, used for the log text. A null result has already been
// reported, so callers just return an empty handle.
TweenSystem* SystemFor(const char* call) {
    TweenSystem* system = TweenSystem::Current();
    if (system == nullptr) {
        Log::Error(std::string("Tweens::") + call + ": no tween system is current; no tween made");
    }
    return system;
}

TweenKind RotateKind(RotateMode mode, bool world) {
    switch (mode) {
        case RotateMode::Fast:
            return world ? TweenKind::Rotate : TweenKind::LocalRotate;
        case RotateMode::FastBeyond360:
            return world ? TweenKind::RotateEuler : TweenKind::LocalRotateEuler;
        case RotateMode::LocalAxisAdd:
            return world ? TweenKind::RotateAdd : TweenKind::LocalRotateAdd;
    }
    // Reached only by a mode value outside the enumerators, such as one made by a cast; it is
    // treated as Fast.
    return world ? TweenKind::Rotate : TweenKind::LocalRotate;
}

}  // namespace

// Both `to` and `toRotation` are stored whatever the kind is. Callers with no vector or no
// rotation to give pass VEC3_ZERO or QUAT_IDENTITY in its place.
Tween Tweens::NodeTween(TweenKind kind, const Ref<SceneNode>& node, Vec3 to, Quat toRotation,
                        float duration, const char* call) {
    TweenSystem* system = SystemFor(call);
    if (system == nullptr) {
        return {};
    }
    if (!node) {
        Log::Warning(std::string("Tweens::") + call +
                     ": the node is empty or destroyed; no tween made");
        return {};
    }
    const uint32_t index = system->Create(kind, duration);
    TweenRecord& record = system->Record(index);
    record.target = node.Id();
    record.to = to;
    record.toRotation = toRotation;
    return system->HandleOf(index);
}

Tween Tweens::Move(Ref<SceneNode> node, Vec3 to, float duration) {
    return NodeTween(TweenKind::Move, node, to, QUAT_IDENTITY, duration, "Move");
}

Tween Tweens::LocalMove(Ref<SceneNode> node, Vec3 to, float duration) {
    return NodeTween(TweenKind::LocalMove, node, to, QUAT_IDENTITY, duration, "LocalMove");
}

Tween Tweens::Rotate(Ref<SceneNode> node, Vec3 eulerDegrees, float duration, RotateMode mode) {
    // The angles are passed in both forms because a quaternion cannot tell 450 degrees from 90:
    // only the Euler vector still holds the extra turn.
    return NodeTween(RotateKind(mode, true), node, eulerDegrees, QuatFromEuler(eulerDegrees),
                     duration, "Rotate");
}

Tween Tweens::Rotate(Ref<SceneNode> node, Quat to, float duration) {
    // A quaternion stands for a pure rotation only at unit length, so `to` may come in at another
    // length. glm turns a zero quaternion into the identity.
    return NodeTween(TweenKind::Rotate, node, VEC3_ZERO, glm::normalize(to), duration, "Rotate");
}

Tween Tweens::LocalRotate(Ref<SceneNode> node, Vec3 eulerDegrees, float duration, RotateMode mode) {
    return NodeTween(RotateKind(mode, false), node, eulerDegrees, QuatFromEuler(eulerDegrees),
                     duration, "LocalRotate");
}

Tween Tweens::LocalRotate(Ref<SceneNode> node, Quat to, float duration) {
    return NodeTween(TweenKind::LocalRotate, node, VEC3_ZERO, glm::normalize(to), duration,
                     "LocalRotate");
}

Tween Tweens::Scale(Ref<SceneNode> node, float uniform, float duration) {
    // A uniform 2 becomes (2, 2, 2); the overload below does the checks and logs under the same
    // name.
    return Scale(std::move(node), Vec3(uniform), duration);
}

Tween Tweens::Scale(Ref<SceneNode> node, Vec3 to, float duration) {
    return NodeTween(TweenKind::Scale, node, to, QUAT_IDENTITY, duration, "Scale");
}

Tween Tweens::Path(Ref<SceneNode> node, std::vector<Vec3> waypoints, float duration, PathType type,
                   PathMode mode, int resolution) {
    // Checked before NodeTween so that an empty list never takes up an entry in the system.
    if (waypoints.empty()) {
        Log::Warning("Tweens::Path: no waypoints; no tween made");
        return {};
    }
    if (resolution < 1 || resolution > TweenPath::MAX_RESOLUTION) {
        // The nearest end is used: 0 or -5 becomes 1, and anything larger than MAX_RESOLUTION
        // becomes MAX_RESOLUTION.
        const int used = std::clamp(resolution, 1, TweenPath::MAX_RESOLUTION);
        Log::Warning("Tweens::Path: resolution " + std::to_string(resolution) + " outside [1, " +
                     std::to_string(TweenPath::MAX_RESOLUTION) + "]; " + std::to_string(used) +
                     " is used");
        resolution = used;
    }
    Tween tween = NodeTween(TweenKind::Path, node, VEC3_ZERO, QUAT_IDENTITY, duration, "Path");
    // NodeTween has already logged the reason. Returning here also keeps the code below from using
    // a null system or the index of an empty handle.
    if (!tween.IsActive()) {
        return tween;
    }
    // Current() cannot be null here, since NodeTween has just made an active tween in it.
    TweenExtras& extras = TweenSystem::Current()->Extras(tween.Index());
    // The extras at this index may still own the path data of an earlier tween. It is reused, so
    // the waypoints and settings below must all be written again for each new path.
    if (!extras.path) {
        extras.path = std::make_unique<TweenPathData>();
    }
    TweenPathData& path = *extras.path;
    // Keep the capacity this slot's previous path had.
    path.waypoints.assign(waypoints.begin(), waypoints.end());
    path.type = type;
    path.mode = mode;
    path.resolution = resolution;
    return tween;
}

// Needs no tween system: a temporary path is built, measured and dropped, so each call pays for a
// whole build. A Linear path from (0, 0, 0) through (3, 0, 0) and (3, 4, 0) measures 3 + 4 = 7.
float Tweens::PathLength(Vec3 start, const std::vector<Vec3>& waypoints, PathType type,
                         int resolution) {
    TweenPath path;
    path.Build(start, waypoints, type, resolution);
    return path.Length();
}

// `configure` runs inside this call and only after both checks pass. Its lambdas can therefore
// capture the caller's parameters by reference and move from them, and a refused call moves
// nothing.
template <class Configure>
Tween Tweens::ValueTween(TweenKind kind, bool hasSetter, float duration,
                         const Configure& configure) {
    TweenSystem* system = SystemFor("To");
    if (system == nullptr) {
        return {};
    }
    if (!hasSetter) {
        Log::Warning("Tweens::To: no setter; no tween made");
        return {};
    }
    const uint32_t index = system->Create(kind, duration);
    configure(*system, index);
    return system->HandleOf(index);
}

Tween Tweens::To(std::function<float()> get, std::function<void(float)> set, float to,
                 float duration) {
    // Taken while `set` still holds its function, and passed as a bool so that ValueTween need not
    // know the setter's type.
    const bool hasSetter = static_cast<bool>(set);
    return ValueTween(TweenKind::FloatValue, hasSetter, duration,
                      [&](TweenSystem& system, uint32_t index) {
                          // A float uses only the x component, which is also where ValueBehaviour
                          // looks for it.
                          system.Record(index).to.x = to;
                          // The setter comes first in the access, the reverse of the parameter
                          // order. The access type must also suit the tween kind: ValueBehaviour
                          // fetches it with std::get, which throws if another type is held.
                          system.Extras(index).access = FloatAccess{std::move(set), std::move(get)};
                      });
}

Tween Tweens::To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                 float duration) {
    const bool hasSetter = static_cast<bool>(set);
    return ValueTween(TweenKind::Vec3Value, hasSetter, duration,
                      [&](TweenSystem& system, uint32_t index) {
                          system.Record(index).to = to;
                          system.Extras(index).access = Vec3Access{std::move(set), std::move(get)};
                      });
}

Tween Tweens::To(std::function<double()> get, std::function<void(double)> set, double to,
                 float duration) {
    const bool hasSetter = static_cast<bool>(set);
    return ValueTween(TweenKind::DoubleValue, hasSetter, duration,
                      [&](TweenSystem& system, uint32_t index) {
                          DoubleAccess access;
                          access.get = std::move(get);
                          access.set = std::move(set);
                          // The end stays beside the accessors because the record's floats would
                          // round it: 16777217 would become 16777216.
                          access.to = to;
                          system.Extras(index).access = std::move(access);
                      });
}

Tween Tweens::To(std::function<int64_t()> get, std::function<void(int64_t)> set, int64_t to,
                 float duration) {
    // This check cannot be left to the double overload: the wrapper lambda below makes a non-empty
    // function even around an empty setter, which would then throw when called.
    if (!set) {
        Log::Warning("Tweens::To: no setter; no tween made");
        return {};
    }
    // Left empty when there is no getter, so that Begin still sees none and starts from 0.
    std::function<double()> getDouble;
    if (get) {
        getDouble = [get = std::move(get)] { return static_cast<double>(get()); };
    }
    // The exact std::function<double()> and std::function<void(double)> types select the double
    // overload. llround takes halves away from zero, so 2.5 is set as 3 and -2.5 as -3.
    return To(std::move(getDouble),
              std::function<void(double)>([set = std::move(set)](double value) {
                  set(static_cast<int64_t>(std::llround(value)));
              }),
              static_cast<double>(to), duration);
}

TweenSequence Tweens::Sequence() {
    TweenSystem* system = SystemFor("Sequence");
    if (system == nullptr) {
        return {};
    }
    const uint32_t index = system->Create(TweenKind::Sequence, 0.0f);
    TweenExtras& extras = system->Extras(index);
    // As with paths, sequence data already owned by the extras at this index is kept rather than
    // allocated again.
    if (!extras.sequence) {
        extras.sequence = std::make_unique<SequenceData>();
    }
    return TweenSequence(system->HandleOf(index));
}

// Built as a tween of zero duration whose whole wait is its delay, with the callback stored as its
// completion handler.
Tween Tweens::DelayedCall(float seconds, std::function<void()> callback, bool realtime) {
    TweenSystem* system = SystemFor("DelayedCall");
    if (system == nullptr) {
        return {};
    }
    const uint32_t index = system->Create(TweenKind::Callback, 0.0f);
    TweenRecord& record = system->Record(index);
    // A negative wait counts as none: -2 gives a delay of 0.
    record.delay = std::max(seconds, 0.0f);
    record.realtime = realtime;
    system->Extras(index).onComplete = std::move(callback);
    return system->HandleOf(index);
}

// Skips SystemFor, so having no current system is not logged and simply gives 0. The three calls
// below do the same.
int Tweens::PlayById(std::string_view id) {
    TweenSystem* system = TweenSystem::Current();
    return system != nullptr ? system->PlayById(id) : 0;
}

int Tweens::PauseById(std::string_view id) {
    TweenSystem* system = TweenSystem::Current();
    return system != nullptr ? system->PauseById(id) : 0;
}

int Tweens::RestartById(std::string_view id) {
    TweenSystem* system = TweenSystem::Current();
    return system != nullptr ? system->RestartById(id) : 0;
}

int Tweens::KillById(std::string_view id, bool complete) {
    TweenSystem* system = TweenSystem::Current();
    return system != nullptr ? system->KillById(id, complete) : 0;
}

}  // namespace engine
