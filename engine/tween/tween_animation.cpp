/*
 * Plays a tween from settings stored on a component. MakeTween turns the settings into a
 * configured tween, and Start, Play and Restart call it only when the handle they hold is
 * inactive. Setting changes therefore do not reach a tween that already exists. Awake and
 * OnDestroy add the component to the current tween system and take it out again.
 */
#include "engine/tween/tween_animation.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/scene/scene_node.h"
#include "engine/tween/tween_system.h"
#include "engine/tween/tweens.h"

namespace engine {

void TweenAnimation::Awake() {
    if (TweenSystem* system = TweenSystem::Current()) {
        system->RegisterAnimation(*this);
    }
}

void TweenAnimation::Start() {
    // Play may have been called before Start; making a second tween would then lose the handle to
    // the first.
    if (_autoPlay && !_tween->IsActive()) {
        _tween = MakeTween();
    }
}

void TweenAnimation::OnDestroy() {
    // Its owner is going: the tween goes at once, without callbacks.
    if (TweenSystem* system = TweenSystem::Current()) {
        system->Drop(_tween);
        system->UnregisterAnimation(*this);
    }
    _tween = Tween{};
}

void TweenAnimation::Play() {
    // A completed tween kept because auto-kill is off is still active, so it is not made anew
    // here; Restart takes it back to the beginning.
    if (_tween->IsActive()) {
        _tween->Play();
    } else {
        _tween = MakeTween();
    }
}

void TweenAnimation::Pause() {
    _tween->Pause();
}

void TweenAnimation::Restart() {
    if (_tween->IsActive()) {
        _tween->Restart();
    } else {
        _tween = MakeTween();
    }
}

void TweenAnimation::Kill() {
    _tween->Kill();
    // With the handle cleared, the next Play makes a fresh tween from the settings as they are
    // then.
    _tween = Tween{};
}

std::string TweenAnimation::Describe() const {
    return "TweenAnimation '" + _id + "' on node '" + Node().Name() + "'";
}

// Each failure logs a warning and returns an inactive handle, so a later Play simply tries again.
Tween TweenAnimation::MakeTween() {
    if (TweenSystem::Current() == nullptr) {
        Log::Warning(Describe() + ": no tween system is current; nothing plays");
        return {};
    }
    // Index 0 means no target was set, and the component's own node is used. A target that was set
    // but has since been destroyed gives null and is reported, rather than moving the wrong node.
    SceneNode* target = _target.Id().index != 0 ? _target.Get() : &Node();
    if (target == nullptr) {
        Log::Warning(Describe() + ": its target node has been destroyed; nothing plays");
        return {};
    }
    float duration = _duration;
    // Written as a negation so that NaN, which fails every comparison, also ends up as 0.
    if (!(duration >= 0.0f)) {
        Log::Warning(Describe() + ": duration " + std::to_string(_duration) +
                     " is negative; 0 is used");
        duration = 0.0f;
    }
    Tween tween;
    switch (_kind) {
        case TweenAnimationKind::Move:
            tween = Tweens::Move(*target, _endValue, duration);
            break;
        case TweenAnimationKind::LocalMove:
            tween = Tweens::LocalMove(*target, _endValue, duration);
            break;
        case TweenAnimationKind::Rotate:
            tween = Tweens::Rotate(*target, _endValue, duration, RotateMode::Fast);
            break;
        case TweenAnimationKind::LocalRotate:
            tween = Tweens::LocalRotate(*target, _endValue, duration, RotateMode::Fast);
            break;
        case TweenAnimationKind::LocalRotateAdd:
            tween = Tweens::LocalRotate(*target, _endValue, duration, RotateMode::LocalAxisAdd);
            break;
        case TweenAnimationKind::Scale:
            tween = Tweens::Scale(*target, _endValue, duration);
            break;
        case TweenAnimationKind::UniformScale:
            tween = Tweens::Scale(*target, _endFloat, duration);
            break;
        case TweenAnimationKind::Path:
            if (_waypoints.empty()) {
                Log::Warning(Describe() + ": a path without waypoints; nothing plays");
                return {};
            }
            tween =
                Tweens::Path(*target, _waypoints, duration, _pathType,
                             _orientToPath ? PathMode::Full3D : PathMode::Ignore, _pathResolution);
            if (_orientToPath) {
                tween.SetOrientToPath(_lookAhead);
            }
            break;
        // Reached when the stored number matches no enumerator.
        default:
            Log::Warning(Describe() + ": unknown kind " + std::to_string(static_cast<int>(_kind)) +
                         "; nothing plays");
            return {};
    }
    // Only a warning is needed, since SetLoops itself raises 0 to 1.
    if (_loops == 0) {
        Log::Warning(Describe() + ": 0 loops; it plays once");
    }
    // This must follow creation directly: delay, speed, relative and from settings are ignored
    // once a tween has started, and a new one is not advanced before the next system update. If
    // the factory gave back an inactive handle, the whole chain does nothing.
    tween.SetDelay(_delay)
        .SetEase(_ease)
        .SetLoops(_loops, _loopType)
        .SetSpeedBased(_speedBased)
        .SetAutoKill(_autoKill)
        .SetRelative(_relative)
        .SetFrom(_isFrom)
        .SetUpdateRealtime(_realtime)
        .SetLink(*this);
    return tween;
}

}  // namespace engine
