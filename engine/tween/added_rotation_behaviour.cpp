/*
 * Turns the start rotation by an Euler delta scaled with progress. SetupEnds must run first; At
 * then works from the record alone, so calls do not build on each other's results.
 */
#include "engine/tween/added_rotation_behaviour.h"

#include "engine/math/rotation.h"

namespace engine {

float AddedRotationBehaviour::SetupEnds(TweenRecord& record, Quat now) const {
    // "From" starts turned by the delta and turns back.
    record.fromRotation = record.isFrom ? now * QuatFromEuler(record.to) : now;
    if (record.isFrom) {
        record.to = -record.to;
    }
    return glm::length(record.to);
}

Quat AddedRotationBehaviour::At(const TweenRecord& record, const TweenProgress& progress) const {
    // Whole loops add whole deltas: `to.z` = 90, loops = 2 and eased = 0.5 give 225 degrees.
    // Multiplying on the right turns about the node's own axes.
    return record.fromRotation * QuatFromEuler(record.to * (progress.loops + progress.eased));
}

}  // namespace engine
