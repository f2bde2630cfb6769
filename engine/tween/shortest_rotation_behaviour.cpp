/*
 * Computes the two end rotations of a tween and the rotation between them at a given progress.
 */
#include "engine/tween/shortest_rotation_behaviour.h"

#include <glm/ext/quaternion_exponential.hpp>

#include "engine/math/rotation.h"

namespace engine {

// toRotation is both input (the given value) and output (the end), so a second call would build on
// the first one's result.
float ShortestRotationBehaviour::SetupEnds(TweenRecord& record, Quat now) const {
    const Quat other = record.relative ? now * record.toRotation : record.toRotation;
    record.fromRotation = record.isFrom ? other : now;
    record.toRotation = record.isFrom ? now : other;
    return AngleBetween(record.fromRotation, record.toRotation);
}

Quat ShortestRotationBehaviour::At(const TweenRecord& record, const TweenProgress& progress) const {
    Quat from = record.fromRotation;
    Quat to = record.toRotation;
    if (progress.loops > 0.0f) {
        // Incremental loops: each loop turns on by the whole turn of the first.
        Quat step = to * glm::inverse(from);
        // A 270 degree step has w of about -0.71; negated, it is the same rotation as a 90 degree
        // turn the other way.
        if (step.w < 0.0f) {
            step = -step;  // the short way round
        }
        // With a 90 degree step and 2 loops done, this loop runs from 180 to 270 degrees.
        from = glm::normalize(glm::pow(step, progress.loops)) * from;
        to = step * from;
    }
    return progress.eased == 1.0f ? to : glm::slerp(from, to, progress.eased);
}

}  // namespace engine
