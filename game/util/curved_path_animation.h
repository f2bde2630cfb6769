// Short curved moves of one object onto another: through one computed middle point, optionally
// turning and scaling it on the way, with a callback on arrival. Every call reads the positions
// at the moment it is made and builds a fresh sequence that starts by itself; nothing is kept.
#pragma once

#include <array>
#include <functional>

#include "engine/math/types.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine {
class SceneNode;
}

namespace game {

class CurvedPathAnimation {
public:
    using Callback = std::function<void()>;
    // The middle point, then the destination. The move starts from the target's own position.
    using Arc = std::array<engine::Vec3, 2>;

    static constexpr float DEFAULT_CURVE_WIDTH_FACTOR = 0.35f;
    static constexpr engine::Ease DEFAULT_EASE = engine::Ease::InOutCubic;

    CurvedPathAnimation() = delete;

    // A sideways bulge (GetPath) in animationTime seconds.
    static engine::Tween Animate(engine::SceneNode& animationTarget,
                                 engine::SceneNode& animationDestination, float animationTime,
                                 Callback callback,
                                 float curveWidthFactor = DEFAULT_CURVE_WIDTH_FACTOR,
                                 engine::Ease animationEase = DEFAULT_EASE);
    // The same, scaling the target to (scale, scale, scale) over the whole move.
    static engine::Tween Animate(engine::SceneNode& animationTarget,
                                 engine::SceneNode& animationDestination, float animationTime,
                                 float scale, Callback callback,
                                 float curveWidthFactor = DEFAULT_CURVE_WIDTH_FACTOR,
                                 engine::Ease animationEase = DEFAULT_EASE);
    // A lift by yOffset (GetSimplePath), scaling over the whole move and turning to the Euler
    // angles `rotation` (world, the shortest way) in the first 15 % of it.
    static engine::Tween AnimateSimple(engine::SceneNode& animationTarget,
                                       engine::SceneNode& animationDestination, float animationTime,
                                       float scale, engine::Vec3 rotation, Callback callback,
                                       float yOffset, engine::Ease animationEase = DEFAULT_EASE);
    static engine::Tween AnimateSimple(engine::SceneNode& animationTarget,
                                       engine::SceneNode& animationDestination, float animationTime,
                                       float scale, Callback callback, float yOffset,
                                       engine::Ease animationEase = DEFAULT_EASE);
    static engine::Tween AnimateSimple(engine::SceneNode& animationTarget,
                                       engine::SceneNode& animationDestination, float animationTime,
                                       Callback callback, float yOffset,
                                       engine::Ease animationEase = DEFAULT_EASE);

    // The arc of a sideways bulge in the x-y plane: the middle point lies
    // 0.5 * |curveWidthFactor| * |(dx, dy)| beside the straight middle (a positive factor on a
    // move towards +x bends towards -y) and keeps the start's z.
    static Arc GetPath(engine::Vec3 arcStart, engine::Vec3 arcEnd, float curveWidthFactor);
    // The arc of a lift: the middle point is the start raised by yOffset.
    static Arc GetSimplePath(engine::Vec3 arcStart, engine::Vec3 arcEnd, float yOffset);

private:
    struct Extras {
        const float* scale = nullptr;
        const engine::Vec3* rotation = nullptr;
    };

    static engine::Tween Build(engine::SceneNode& animationTarget, const Arc& arc,
                               float animationTime, Extras extras, Callback callback,
                               engine::Ease animationEase);
    static engine::Tween AnimateRotation(engine::SceneNode& animationTarget, float animationTime,
                                         engine::Vec3 rotation);
    static engine::Tween AnimateScale(engine::SceneNode& animationTarget, float animationTime,
                                      float scale);
};

}  // namespace game
