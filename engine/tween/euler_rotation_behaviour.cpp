/*
 * Blends Euler angles component by component and turns only the result into a quaternion, so turns
 * beyond 360 degrees survive. SetupEnds fixes both ends before At reads them.
 */
#include "engine/tween/euler_rotation_behaviour.h"

#include "engine/math/rotation.h"
#include "engine/tween/tween_blend.h"

namespace engine {

float EulerRotationBehaviour::SetupEnds(TweenRecord& record, Quat now) const {
    // The `engine::` prefix is needed: the member of the same name hides the free function.
    engine::SetupEnds(record.isFrom, record.relative, EulerFromQuat(now), record.to, record.from,
                      record.to);
    return glm::length(record.to - record.from);
}

Quat EulerRotationBehaviour::At(const TweenRecord& record, const TweenProgress& progress) const {
    // Going from 0 to 90 with loops = 2 shifts both ends by 180, so the blend runs from 180 to
    // 270.
    const Vec3 step = (record.to - record.from) * progress.loops;
    return QuatFromEuler(Mix(record.from + step, record.to + step, progress.eased));
}

}  // namespace engine
