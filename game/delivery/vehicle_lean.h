// Leans a vehicle's body with the way it is pushed: out of a turn (roll about the forward axis,
// against the sideways acceleration) and back on its springs as it speeds up, nose down as it
// slows (pitch about the x axis). Sits on the body's node under the vehicle's root and reads the
// root's travel after the frame has moved it, so it works the same for a truck driven by its own
// code and for a car on a path tween. The lean follows its target at _response per second and
// comes back upright once the vehicle drives straight at a steady speed or stands. A jump longer
// than _teleportDistance in one frame (a vehicle placed at its spawn point) pushes nothing.
#pragma once

#include <string_view>

#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "game/delivery/frame_travel.h"

namespace game {

class VehicleLean : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "VehicleLean";

    template <class V>
    void VisitFields(V& v) {
        v("_rollPerAcceleration", _rollPerAcceleration);
        v("_pitchPerAcceleration", _pitchPerAcceleration);
        v("_maxDegrees", _maxDegrees);
        v("_response", _response);
        v("_teleportDistance", _teleportDistance);
    }

    // Degrees, positive when the top leans towards the vehicle's -x (a push towards +x).
    float Roll() const { return _roll; }
    // Degrees, positive with the nose down (the vehicle slowing).
    float Pitch() const { return _pitch; }

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    // Where the lean heads for an acceleration of the vehicle in the world, units/s^2.
    void Push(engine::Vec3 acceleration, float deltaTime);
    void Apply();

    float _rollPerAcceleration = 0.12f;
    float _pitchPerAcceleration = 0.15f;
    float _maxDegrees = 6.0f;
    float _response = 6.0f;
    float _teleportDistance = 5.0f;
    engine::Quat _restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    FrameTravel _travel;
    engine::Vec3 _lastVelocity{0.0f};
    bool _hasLastVelocity = false;
    float _roll = 0.0f;
    float _pitch = 0.0f;
};

}  // namespace game
