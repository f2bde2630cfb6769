// Collider registration with the current collision world, and the node placement its shapes use.
#include "engine/collision/collider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/collision/collision_world.h"
#include "engine/core/log.h"
#include "engine/scene/scene_node.h"

namespace engine {

Collider::~Collider() {
    if (_link->world != nullptr) {
        _link->world->Unregister(*this);
    }
}

void Collider::Awake() {
    const char* problem = CheckSettings();
    if (problem[0] != '\0') {
        Log::Warning(std::string(Type() != nullptr ? Type()->name : "Collider") + " on node '" +
                     Node().Name() + "': " + problem);
    }
}

void Collider::OnEnable() {
    if (CollisionWorld* world = CollisionWorld::Current()) {
        world->Register(*this);
    } else {
        CollisionWorld::WarnNoWorld();
    }
}

void Collider::OnDisable() {
    if (_link->world != nullptr) {
        _link->world->Unregister(*this);
    }
}

void Collider::WorldPlacement(Vec3& center, Vec3 (&axes)[3], Vec3& scale) const {
    // The cached matrix is cheaper than walking the parents for rotation and scale, and its
    // column lengths are the lossy scale.
    const Mat4& toWorld = Node().LocalToWorld();
    center = Vec3(toWorld * Vec4(_center, 1.0f));
    bool degenerate = false;
    for (int i = 0; i < 3; ++i) {
        const Vec3 column(toWorld[i]);
        const float length = glm::length(column);
        scale[i] = length;
        if (length > 1e-12f) {
            axes[i] = column / length;
        } else {
            degenerate = true;
        }
    }
    if (degenerate) {
        // A node scaled to zero on an axis: the rotation still gives that axis a direction.
        const Quat rotation = Node().Rotation();
        axes[0] = rotation * VEC3_RIGHT;
        axes[1] = rotation * VEC3_UP;
        axes[2] = rotation * VEC3_FORWARD;
    }
}

void Collider::WorldCenterAndLargestScale(Vec3& center, float& largestScale) const {
    const Mat4& toWorld = Node().LocalToWorld();
    center = Vec3(toWorld * Vec4(_center, 1.0f));
    const float x = glm::dot(Vec3(toWorld[0]), Vec3(toWorld[0]));
    const float y = glm::dot(Vec3(toWorld[1]), Vec3(toWorld[1]));
    const float z = glm::dot(Vec3(toWorld[2]), Vec3(toWorld[2]));
    largestScale = std::sqrt(std::max({x, y, z}));
}

}  // namespace engine
