// A routine wait for a tween: `co_await WaitForTween{tween}` resumes once the tween is over, so a
// routine can play a tween and go on after it:
//
//     Routine Pop(SceneNode& node) {
//         co_await WaitForTween{Tweens::Scale(node, Vec3(1.2f), 0.2f)};
//         co_await WaitForTween{Tweens::Scale(node, Vec3(1.0f), 0.1f)};
//     }
//
// Over means completed, or no longer active: killed (with or without completing), removed after
// completing, or gone with its target node or link owner. So a routine never hangs on a dead tween.
// A tween kept after completing (SetAutoKill(false)) counts as completed once it stands paused at
// the end of a loop it has completed; a tween paused by hand in the middle of a loop keeps the
// routine waiting (one paused exactly at the end of a loop reads as completed). A tween that is
// already over at the co_await lets the routine go on at once.
//
// It is a condition wait (routine.h: checked at the co_await, then in each routine step). Tweens
// advance after routines in the frame, so a tween that ends in one frame resumes its routine in
// the routine step of the next. It reads only the tween's public state, of the current
// TweenSystem.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/scene/routine.h"
#include "engine/tween/tween.h"

namespace engine {

class WaitForTween final : public RoutineCondition {
public:
    explicit WaitForTween(Tween tween) : _tween(tween) {}

    bool IsMet() override { return IsOver(_tween); }

    // Completed, or no longer active (see above).
    static bool IsOver(const Tween& tween) {
        if (!tween.IsActive()) {
            return true;
        }
        if (tween.IsPlaying() || tween.CompletedLoops() == 0) {
            return false;
        }
        // Stopped after at least one loop: completed when it stands at the end of a loop.
        const float duration = tween.Duration();
        if (duration <= 0.0f) {
            return true;
        }
        constexpr float TOLERANCE = 1e-4f;
        const float elapsed = tween.Elapsed();
        const float intoLoop = elapsed - std::round(elapsed / duration) * duration;
        return std::abs(intoLoop) <= TOLERANCE * std::max(1.0f, duration);
    }

private:
    Tween _tween;
};

}  // namespace engine
