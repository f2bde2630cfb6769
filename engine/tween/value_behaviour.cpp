/*
 * Drives a value tween through its getter and setter. Begin settles both ends and reports the
 * distance between them; Apply then blends between the stored ends and hands the result to the
 * setter, so Begin must have run first. Ends gives both methods references to wherever the numbers
 * are kept.
 */
#include "engine/tween/value_behaviour.h"

#include <cmath>
#include <utility>
#include <variant>

#include "engine/tween/tween_blend.h"

namespace engine {
namespace {

// Where each kind of value keeps its start and end: floats and Vec3s in the record, doubles
// (too wide for it) beside their accessors.
std::pair<float&, float&> Ends(TweenRecord& record, FloatAccess&) {
    return {record.from.x, record.to.x};
}

std::pair<Vec3&, Vec3&> Ends(TweenRecord& record, Vec3Access&) {
    return {record.from, record.to};
}

std::pair<double&, double&> Ends(TweenRecord&, DoubleAccess& access) {
    return {access.from, access.to};
}

float Distance(float from, float to) {
    return std::abs(to - from);
}

float Distance(Vec3 from, Vec3 to) {
    return glm::length(to - from);
}

float Distance(double from, double to) {
    return static_cast<float>(std::abs(to - from));
}

}  // namespace

template <class Access>
bool ValueBehaviour<Access>::Begin(const TweenContext& tween, float& measure) const {
    auto& access = std::get<Access>(tween.extras.access);
    // `from` and `to` refer to the stored values themselves, so what SetupEnds writes is still
    // there for Apply.
    auto [from, to] = Ends(tween.record, access);
    using Value = std::decay_t<decltype(from)>;
    // Without a getter the current value counts as zero.
    const Value now = access.get ? access.get() : Value(0);
    SetupEnds(tween.record.isFrom, tween.record.relative, now, to, from, to);
    measure = Distance(from, to);
    return true;
}

template <class Access>
bool ValueBehaviour<Access>::Apply(const TweenContext& tween, const TweenProgress& progress) const {
    auto& access = std::get<Access>(tween.extras.access);
    auto [from, to] = Ends(tween.record, access);
    using Value = std::decay_t<decltype(from)>;
    using Scalar = std::conditional_t<std::is_same_v<Value, double>, double, float>;
    // Shifts both ends by whole distances: with ends 0 and 10 and loops = 2, the step is 20 and
    // the blend runs from 20 to 30.
    const Value step = (to - from) * static_cast<Scalar>(progress.loops);
    if (access.set) {
        access.set(Mix(from + step, to + step, progress.eased));
    }
    return tween.record.alive;  // the setter may have killed it
}

// The header declares these extern, so a new access type needs a line in both places.
template class ValueBehaviour<FloatAccess>;
template class ValueBehaviour<Vec3Access>;
template class ValueBehaviour<DoubleAccess>;

}  // namespace engine
