// Factories for tweens on the current TweenSystem (TweenSystem::Current()). Each returns a handle
// to a new, playing tween that the next TweenSystem::Update starts advancing; without a current
// system, or with an empty target, it logs why and returns an inactive handle.
//
// Every tween targets a scene node (held through its ObjectId) or a getter/setter pair, and reads
// its start value when it starts, after its delay. Durations are in seconds (or a speed after
// SetSpeedBased), positions in world units, Euler angles in degrees. A tween whose node has been
// destroyed is killed at its next update WITHOUT running any callback.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/types.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_options.h"
#include "engine/tween/tween_sequence.h"

namespace engine {

class SceneNode;
enum class TweenKind : uint8_t;

class Tweens {
public:
    Tweens() = delete;

    // --- nodes ---
    // World position.
    static Tween Move(Ref<SceneNode> node, Vec3 to, float duration);
    static Tween LocalMove(Ref<SceneNode> node, Vec3 to, float duration);
    // World rotation to Euler angles (see RotateMode), or to a rotation the shortest way.
    static Tween Rotate(Ref<SceneNode> node, Vec3 eulerDegrees, float duration,
                        RotateMode mode = RotateMode::Fast);
    static Tween Rotate(Ref<SceneNode> node, Quat to, float duration);
    static Tween LocalRotate(Ref<SceneNode> node, Vec3 eulerDegrees, float duration,
                             RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Ref<SceneNode> node, Quat to, float duration);
    // Local scale to (s, s, s), or to a scale per axis.
    static Tween Scale(Ref<SceneNode> node, float uniform, float duration);
    static Tween Scale(Ref<SceneNode> node, Vec3 to, float duration);

    // Moves the node from ITS POSITION WHEN THE TWEEN STARTS through `waypoints` (world
    // positions); the whole path is [start, w0, w1, ...]. Movement along the path, and a
    // speed-based duration (length / speed, measured when it starts), go by arc length, so the
    // node keeps a constant speed along curves. `resolution` is the number of arc-length samples
    // per Catmull-Rom segment, in [1, TweenPath::MAX_RESOLUTION] (outside, the nearest end is used,
    // with a warning); a path of very many segments gets fewer (see TweenPath::MAX_SAMPLES).
    // OnWaypointChange(i): i = 0 (the start point) when the movement begins, then i for each
    // path point the node passes, in order, several in one frame if need be; the last index when
    // it arrives. Every loop reports its points again (a yoyo loop backwards reports them in
    // reverse order).
    // Orientation: with PathMode::Full3D, SetOrientToPath / SetLookAhead(fraction) turn the node
    // to face the point `fraction` of the whole length further along (LookRotation, +y up);
    // within that distance of the end it keeps its last direction. PathMode::Ignore never turns
    // the node.
    static Tween Path(Ref<SceneNode> node, std::vector<Vec3> waypoints, float duration,
                      PathType type = PathType::Linear, PathMode mode = PathMode::Full3D,
                      int resolution = 10);
    // The length of the path a Path tween starting at `start` would follow.
    static float PathLength(Vec3 start, const std::vector<Vec3>& waypoints, PathType type,
                            int resolution = 10);

    // --- values (alphas, colours, counters) ---
    // The overload is picked by the type of `to`. 64-bit integers are tweened through double
    // and rounded to the nearest integer.
    static Tween To(std::function<float()> get, std::function<void(float)> set, float to,
                    float duration);
    static Tween To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                    float duration);
    static Tween To(std::function<double()> get, std::function<void(double)> set, double to,
                    float duration);
    static Tween To(std::function<int64_t()> get, std::function<void(int64_t)> set, int64_t to,
                    float duration);

    // --- timelines ---
    static TweenSequence Sequence();
    // Calls `callback` after `seconds`; real-time calls count unscaled time (they run while the
    // game is paused by a time scale of 0). Kill the handle to cancel it.
    static Tween DelayedCall(float seconds, std::function<void()> callback, bool realtime = true);

    // --- by id (authored TweenAnimations and tweens given SetId), in the current system ---
    static int PlayById(std::string_view id);
    static int PauseById(std::string_view id);
    static int RestartById(std::string_view id);
    static int KillById(std::string_view id, bool complete = false);

private:
    // A value tween of `kind` whose end value and access `configure(system, index)` sets; none
    // (logged) without a current system or without a setter.
    template <class Configure>
    static Tween ValueTween(TweenKind kind, bool hasSetter, float duration,
                            const Configure& configure);
    static Tween NodeTween(TweenKind kind, const Ref<SceneNode>& node, Vec3 to, Quat toRotation,
                           float duration, const char* call);
};

}  // namespace engine
