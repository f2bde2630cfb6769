// Base of the physics mode's static colliders (GroundPlane, StaticBox): shapes that bodies and
// wheels collide with and that never move. The shape is placed at the node's world pose when the
// component is enabled; moving the node later does not move it (disable and enable it again).
// Disabling or destroying the component removes it from the world.
#pragma once

#include <string_view>

#include "engine/math/types.h"
#include "engine/scene/component.h"

namespace engine {

class PhysicsWorld;
struct BulletStatic;

class StaticCollider : public Component {
public:
    StaticCollider() = default;
    // The default copy: the world link's own copy is empty.
    StaticCollider(const StaticCollider&) = default;
    ~StaticCollider() override;

    // Coulomb friction against bodies (Bullet multiplies both sides' values) and bounciness.
    float Friction() const { return _friction; }
    float Restitution() const { return _restitution; }
    void SetFriction(float friction) { _friction = friction; }
    void SetRestitution(float restitution) { _restitution = restitution; }

    // True while the collider is in a world (enabled, and the build simulates).
    bool IsSimulated() const { return _link.collider != nullptr; }

protected:
    // What the derived collider is, in the node's local space (scaled by the node's scale).
    struct Shape {
        bool plane = false;  // an infinite plane through the node's origin, facing its +y
        Vec3 size{1.0f};     // a box's full extents
        Vec3 center{0.0f};   // a box's centre
    };
    virtual Shape GetShape() const = 0;
    virtual std::string_view TypeName() const = 0;

    void OnEnable() override;
    void OnDisable() override;

    float _friction = 1.0f;
    float _restitution = 0.0f;

private:
    friend class PhysicsWorld;

    struct WorldLink {
        WorldLink() = default;
        WorldLink(const WorldLink&) {}
        WorldLink& operator=(const WorldLink&) { return *this; }
        PhysicsWorld* world = nullptr;
        BulletStatic* collider = nullptr;
        bool warned = false;
    };

    void Detach();

    WorldLink _link;
};

}  // namespace engine
