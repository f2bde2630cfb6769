/*
 * Flies a node to the place of another along a curve, with an optional turn and change of scale.
 * Each public overload reads both positions once, gets a two-point arc from GetPath or
 * GetSimplePath, and passes it to Build, which joins the tweens into one sequence. A destination
 * that moves after the call is therefore not followed. The arc leaves out the starting point,
 * because the path begins where the node stands.
 */
#include "game/util/curved_path_animation.h"

#include <utility>
#include <vector>

#include "engine/scene/scene_node.h"
#include "engine/tween/tweens.h"

namespace game {

using engine::Vec3;

// The middle point is the midpoint in x and y, pushed sideways at a right angle to the line by
// half of curveWidthFactor times its length. From (0, 0, 0) to (4, 0, 0) with factor 0.5, k is
// -0.25 and the point is (2, -1, 0). A negative factor bends to the other side and 0 gives no
// bend. The point keeps the start's z, so a change in depth falls on the second half of the path.
CurvedPathAnimation::Arc CurvedPathAnimation::GetPath(Vec3 arcStart, Vec3 arcEnd,
                                                      float curveWidthFactor) {
    const float dx = arcEnd.x - arcStart.x;
    const float dy = arcEnd.y - arcStart.y;
    const float mx = arcStart.x + 0.5f * dx;
    const float my = arcStart.y + 0.5f * dy;
    const float k = -0.5f * curveWidthFactor;
    return {Vec3(mx - k * dy, my + k * dx, arcStart.z), arcEnd};
}

// The middle point sits straight above the start, so the node rises first and then heads for the
// end: a start of (1, 2, 3) with yOffset 5 gives (1, 7, 3). A negative offset makes it dip
// instead.
CurvedPathAnimation::Arc CurvedPathAnimation::GetSimplePath(Vec3 arcStart, Vec3 arcEnd,
                                                            float yOffset) {
    return {Vec3(arcStart.x, arcStart.y + yOffset, arcStart.z), arcEnd};
}

engine::Tween CurvedPathAnimation::Animate(engine::SceneNode& animationTarget,
                                           engine::SceneNode& animationDestination,
                                           float animationTime, Callback callback,
                                           float curveWidthFactor, engine::Ease animationEase) {
    const Arc arc =
        GetPath(animationTarget.Position(), animationDestination.Position(), curveWidthFactor);
    return Build(animationTarget, arc, animationTime, {}, std::move(callback), animationEase);
}

engine::Tween CurvedPathAnimation::Animate(engine::SceneNode& animationTarget,
                                           engine::SceneNode& animationDestination,
                                           float animationTime, float scale, Callback callback,
                                           float curveWidthFactor, engine::Ease animationEase) {
    const Arc arc =
        GetPath(animationTarget.Position(), animationDestination.Position(), curveWidthFactor);
    // The extras are pointers so that null can mean "leave this alone"; a scale of 0 is still a
    // real request. Pointing at the parameter works because Build reads the value before it
    // returns and does not keep the pointer.
    return Build(animationTarget, arc, animationTime, {&scale, nullptr}, std::move(callback),
                 animationEase);
}

engine::Tween CurvedPathAnimation::AnimateSimple(engine::SceneNode& animationTarget,
                                                 engine::SceneNode& animationDestination,
                                                 float animationTime, float scale, Vec3 rotation,
                                                 Callback callback, float yOffset,
                                                 engine::Ease animationEase) {
    const Arc arc =
        GetSimplePath(animationTarget.Position(), animationDestination.Position(), yOffset);
    // The braces fill scale first and rotation second, the order Build relies on to tell the two
    // apart.
    return Build(animationTarget, arc, animationTime, {&scale, &rotation}, std::move(callback),
                 animationEase);
}

engine::Tween CurvedPathAnimation::AnimateSimple(engine::SceneNode& animationTarget,
                                                 engine::SceneNode& animationDestination,
                                                 float animationTime, float scale,
                                                 Callback callback, float yOffset,
                                                 engine::Ease animationEase) {
    const Arc arc =
        GetSimplePath(animationTarget.Position(), animationDestination.Position(), yOffset);
    return Build(animationTarget, arc, animationTime, {&scale, nullptr}, std::move(callback),
                 animationEase);
}

engine::Tween CurvedPathAnimation::AnimateSimple(engine::SceneNode& animationTarget,
                                                 engine::SceneNode& animationDestination,
                                                 float animationTime, Callback callback,
                                                 float yOffset, engine::Ease animationEase) {
    const Arc arc =
        GetSimplePath(animationTarget.Position(), animationDestination.Position(), yOffset);
    return Build(animationTarget, arc, animationTime, {}, std::move(callback), animationEase);
}

// All the overloads end here, so a change to timing, easing or completion reaches both kinds of
// arc. The path is appended first and sets the sequence's length; the extras are laid over it.
engine::Tween CurvedPathAnimation::Build(engine::SceneNode& animationTarget, const Arc& arc,
                                         float animationTime, Extras extras, Callback callback,
                                         engine::Ease animationEase) {
    engine::TweenSequence sequence = engine::Tweens::Sequence();
    // The arc only moves the object; any turning is the rotation tween's job.
    sequence.Append(engine::Tweens::Path(animationTarget, std::vector<Vec3>(arc.begin(), arc.end()),
                                         animationTime, engine::PathType::CatmullRom,
                                         engine::PathMode::Ignore, 10));
    if (extras.rotation != nullptr) {
        // Inserted at 0 so that it runs beside the path; appending it would start the turn only
        // after arrival.
        sequence.Insert(0.0f, AnimateRotation(animationTarget, animationTime, *extras.rotation));
    }
    if (extras.scale != nullptr) {
        sequence.Insert(0.0f, AnimateScale(animationTarget, animationTime, *extras.scale));
    }
    // The ease is set on the sequence and not on the path alone, so movement, turn and scale share
    // one timeline.
    sequence.SetEase(animationEase);
    if (callback) {
        // Attached to the sequence, so the callback waits for the whole of it and not for the
        // short turn.
        sequence.OnComplete(std::move(callback));
    }
    return sequence;
}

// The turn takes the first 15% of the flight: with an animationTime of 2 seconds it is done after
// 0.3, and the node keeps that rotation for the rest of the way.
engine::Tween CurvedPathAnimation::AnimateRotation(engine::SceneNode& animationTarget,
                                                   float animationTime, Vec3 rotation) {
    return engine::Tweens::Rotate(animationTarget, rotation, 0.15f * animationTime,
                                  engine::RotateMode::Fast);
}

// Unlike the turn, the scale change takes the full time, so the node reaches its final size on
// arrival.
engine::Tween CurvedPathAnimation::AnimateScale(engine::SceneNode& animationTarget,
                                                float animationTime, float scale) {
    return engine::Tweens::Scale(animationTarget, scale, animationTime);
}

}  // namespace game
