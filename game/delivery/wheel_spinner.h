// Turns a wheel as far as its node has rolled: every frame, after the paths and tweens have moved
// the vehicle, the distance the node travelled along its vehicle's forward axis turns it about its
// own x axis (the axle) by distance / radius. So the truck's and the traffic's wheels roll at the
// speed they drive, backwards when they reverse, and stand still when the vehicle stops. A jump
// longer than _teleportDistance in one frame (a vehicle placed at its spawn point) turns nothing.
// The node keeps its authored rotation as the rest pose the spin is added to. A wheel that a
// physics wheel collider poses (the truck in physics mode) turns with it and needs no spinner.
#pragma once

#include <string_view>

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "game/delivery/frame_travel.h"

namespace game {

class WheelSpinner : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "WheelSpinner";

    template <class V>
    void VisitFields(V& v) {
        v("_radius", _radius);
        v("_teleportDistance", _teleportDistance);
    }

    // Radians turned so far, in [0, 2 pi).
    float SpinAngle() const { return _angle; }
    // Radians a roll of `distance` turns a wheel of `radius`; 0 for a radius that cannot roll.
    static float RollAngle(float distance, float radius);

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    // The vehicle's forward axis in the world: the parent's, with the rest pose's steering.
    engine::Vec3 RollDirection() const;

    float _radius = 0.5f;
    float _teleportDistance = 5.0f;
    engine::Quat _restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    FrameTravel _travel;
    float _angle = 0.0f;
};

}  // namespace game
