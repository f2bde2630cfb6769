// What a tap on a 3D object hit, as its TapListeners are told (CollisionWorld::DispatchTap).
#pragma once

#include "engine/collision/collider.h"
#include "engine/collision/tap_touch.h"
#include "engine/core/object.h"
#include "engine/math/types.h"

namespace engine {

struct TapHit {
    // The collider the tap's ray entered first. It reads as absent once destroyed, also by an
    // earlier listener of the same tap.
    Ref<Collider> collider;
    Vec3 point{0.0f};   // world position where the ray enters the collider
    Vec3 normal{0.0f};  // unit outward surface normal there
    TapTouch touch;
};

}  // namespace engine
