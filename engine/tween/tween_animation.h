// A tween authored on a scene node: what to animate, to which value, how long and how. The
// component makes its tween lazily, when it starts (autoPlay) or on the first Play, reading the
// node's start value then. The tween is owned by the component: it dies with it, without
// callbacks, and its callbacks run as the component's work. Tweens::PlayById / PauseById /
// RestartById address every TweenAnimation with a given id (in the tween system that was current
// when it woke).
//
// Targets: the node in `target`, or the component's own node when `target` is empty. End values:
// `endValue` (world or local position, Euler angles in degrees, scale per axis) or `endFloat`
// (uniform scale). `relative` makes the end an offset from the start; `isFrom` plays from the
// given value to the start value. Paths follow `waypoints` from the node's position (offsets from
// it when relative). Authored animations always carry their own ease (OutQuad unless set).
//
// Copies (instantiate, duplicate) get the same settings and no tween of their own yet.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/unshared.h"
#include "engine/data/field_traits.h"
#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_options.h"

namespace engine {

class SceneNode;

enum class TweenAnimationKind : uint8_t {
    Move,            // world position to endValue
    LocalMove,       // local position to endValue
    Rotate,          // world rotation to the Euler angles endValue, the shortest way
    LocalRotate,     // local rotation to endValue, the shortest way
    LocalRotateAdd,  // adds the Euler delta endValue about the node's axes (beyond 360 degrees)
    Scale,           // local scale to endValue
    UniformScale,    // local scale to (endFloat, endFloat, endFloat)
    Path,            // world path through waypoints
};

template <>
struct EnumNames<TweenAnimationKind> {
    static constexpr std::array<std::string_view, 8> NAMES{
        "Move",           "LocalMove", "Rotate",       "LocalRotate",
        "LocalRotateAdd", "Scale",     "UniformScale", "Path"};
};

class TweenAnimation : public Component {
public:
    static constexpr std::string_view TYPE_NAME = "TweenAnimation";

    TweenAnimation() = default;
    // The default copy: the copy's tween handle is empty (Unshared).
    TweenAnimation(const TweenAnimation&) = default;

    template <class V>
    void VisitFields(V& v) {
        v("id", _id);
        v("kind", _kind);
        v("target", _target);
        v("endValue", _endValue);
        v("endFloat", _endFloat);
        v("duration", _duration);
        v("delay", _delay);
        v("ease", _ease);
        v("loops", _loops);
        v("loopType", _loopType);
        v("speedBased", _speedBased);
        v("autoPlay", _autoPlay);
        v("autoKill", _autoKill);
        v("relative", _relative);
        v("isFrom", _isFrom);
        v("realtime", _realtime);
        v("waypoints", _waypoints);
        v("pathType", _pathType);
        v("pathResolution", _pathResolution);
        v("orientToPath", _orientToPath);
        v("lookAhead", _lookAhead);
    }

    // Plays the tween, making it first if there is none (or it has finished and gone).
    void Play();
    void Pause();
    // From the beginning: the existing tween back to its start values, or a new one.
    void Restart();
    void Kill();
    // The current tween (inactive before the first play and after it has gone).
    Tween GetTween() const { return _tween.Get(); }

    const std::string& AnimationId() const { return _id; }

    // --- settings for animations built in code (authored ones come from VisitFields) ---
    void SetAnimationId(std::string id) { _id = std::move(id); }
    void SetKind(TweenAnimationKind kind) { _kind = kind; }
    void SetTarget(Ref<SceneNode> target) { _target = target; }
    void SetEndValue(Vec3 value) { _endValue = value; }
    void SetEndFloat(float value) { _endFloat = value; }
    void SetDuration(float seconds) { _duration = seconds; }
    void SetDelay(float seconds) { _delay = seconds; }
    void SetEase(Ease ease) { _ease = ease; }
    void SetLoops(int count, LoopType type) {
        _loops = count;
        _loopType = type;
    }
    void SetSpeedBased(bool speedBased) { _speedBased = speedBased; }
    void SetAutoPlay(bool autoPlay) { _autoPlay = autoPlay; }
    void SetAutoKill(bool autoKill) { _autoKill = autoKill; }
    void SetRelative(bool relative) { _relative = relative; }
    void SetFrom(bool isFrom) { _isFrom = isFrom; }
    void SetRealtime(bool realtime) { _realtime = realtime; }
    void SetPath(std::vector<Vec3> waypoints, PathType type, int resolution = 10) {
        _waypoints = std::move(waypoints);
        _pathType = type;
        _pathResolution = resolution;
    }
    void SetOrientToPath(bool orient, float lookAhead = 0.01f) {
        _orientToPath = orient;
        _lookAhead = lookAhead;
    }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Tween MakeTween();
    std::string Describe() const;

    std::string _id;
    TweenAnimationKind _kind = TweenAnimationKind::Move;
    Ref<SceneNode> _target;
    Vec3 _endValue{0.0f};
    float _endFloat = 1.0f;
    float _duration = 1.0f;
    float _delay = 0.0f;
    Ease _ease = Ease::OutQuad;
    int _loops = 1;
    LoopType _loopType = LoopType::Restart;
    bool _speedBased = false;
    bool _autoPlay = true;
    bool _autoKill = true;
    bool _relative = false;
    bool _isFrom = false;
    bool _realtime = false;
    std::vector<Vec3> _waypoints;
    PathType _pathType = PathType::CatmullRom;
    int _pathResolution = 10;
    bool _orientToPath = false;
    float _lookAhead = 0.01f;
    // A copied component must not drive (or kill) the original's tween.
    Unshared<Tween> _tween;
};

}  // namespace engine
