/*
 * Creates one shared, constant behaviour object per tween kind and lists them in the table that
 * TweenBehaviour::Of indexes. The rest forwards the protected static helpers to the TweenSystem,
 * so concrete behaviours reach storage, callbacks and the timeline through their base class. Since
 * every tween of a kind uses the same object, whatever differs between tweens has to come in
 * through the TweenContext.
 */
#include "engine/tween/tween_behaviour.h"

#include "engine/tween/added_rotation_behaviour.h"
#include "engine/tween/delayed_call_behaviour.h"
#include "engine/tween/euler_rotation_behaviour.h"
#include "engine/tween/node_vector_behaviour.h"
#include "engine/tween/path_behaviour.h"
#include "engine/tween/sequence_behaviour.h"
#include "engine/tween/shortest_rotation_behaviour.h"
#include "engine/tween/tween_system.h"
#include "engine/tween/value_behaviour.h"

namespace engine {
namespace {

constexpr bool WORLD = true;
constexpr bool LOCAL = false;

// The world and local variants share a class and differ only in the accessor pair they are given,
// so getter and setter must name the same space: a mixed pair would read a start value in one
// space and write it in the other.
const NodeVectorBehaviour MOVE(&SceneNode::Position, &SceneNode::SetPosition);
const NodeVectorBehaviour LOCAL_MOVE(&SceneNode::LocalPosition, &SceneNode::SetLocalPosition);
const NodeVectorBehaviour SCALE(&SceneNode::LocalScale, &SceneNode::SetLocalScale);
const ShortestRotationBehaviour ROTATE(WORLD);
const ShortestRotationBehaviour LOCAL_ROTATE(LOCAL);
const EulerRotationBehaviour ROTATE_EULER(WORLD);
const EulerRotationBehaviour LOCAL_ROTATE_EULER(LOCAL);
const AddedRotationBehaviour ROTATE_ADD(WORLD);
const AddedRotationBehaviour LOCAL_ROTATE_ADD(LOCAL);
const ValueBehaviour<FloatAccess> FLOAT_VALUE;
const ValueBehaviour<Vec3Access> VEC3_VALUE;
const ValueBehaviour<DoubleAccess> DOUBLE_VALUE;
const PathBehaviour PATH;
const SequenceBehaviour SEQUENCE;
const DelayedCallBehaviour DELAYED_CALL;

}  // namespace

// In the order of TweenKind.
const std::array<const TweenBehaviour*, TweenBehaviour::KIND_COUNT> TweenBehaviour::BEHAVIOURS{
    &MOVE,         &LOCAL_MOVE,         &ROTATE,       &LOCAL_ROTATE,
    &ROTATE_EULER, &LOCAL_ROTATE_EULER, &ROTATE_ADD,   &LOCAL_ROTATE_ADD,
    &SCALE,        &FLOAT_VALUE,        &VEC3_VALUE,   &DOUBLE_VALUE,
    &PATH,         &SEQUENCE,           &DELAYED_CALL,
};

// A behaviour that gets here, directly or through a null Target, has to return false from Begin or
// Apply.
void TweenBehaviour::LoseTarget(const TweenContext& tween) {
    tween.system.LoseTarget(tween.index);
}

bool TweenBehaviour::Notify(const TweenContext& tween, const std::function<void()>& callback) {
    return tween.system.RunCallback(tween.index, callback);
}

bool TweenBehaviour::Notify(const TweenContext& tween, const std::function<void(int)>& callback,
                            int argument) {
    // Both the callback and its argument are captured by reference, so this wrapper is only valid
    // until Notify returns.
    return tween.system.RunCallback(tween.index, [&] { callback(argument); });
}

TweenContext TweenBehaviour::ContextOf(TweenSystem& system, uint32_t index) {
    return system.Context(index);
}

// Turns a handle, which names a slot and a generation, into its record; code that already has the
// index uses ContextOf.
TweenRecord* TweenBehaviour::Find(TweenSystem& system, const Tween& tween) {
    return system.Find(tween);
}

bool TweenBehaviour::Goto(TweenSystem& system, uint32_t index, double time, bool silent) {
    return system.Goto(index, time, silent);
}

void TweenBehaviour::KillSilently(TweenSystem& system, uint32_t index) {
    system.MarkDead(index, false);
}

void TweenBehaviour::LeaveTopLevel(TweenSystem& system) {
    system.LeaveTopLevel();
}

}  // namespace engine
