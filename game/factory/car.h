// A car on the line, on the truck and at the sale. It is created from its body's template when the
// body is mounted, receives its wheels and engine at the next stations, rides paths with its
// wheels spinning, opens and closes its hood, and shows its damage by swapping meshes.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/unshared.h"
#include "engine/math/types.h"
#include "engine/render/mesh_holder.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_animation.h"
#include "game/factory/assembly_line_stage.h"
#include "game/factory/body_type.h"
#include "game/factory/wheels_data.h"
#include "game/util/serialized_dictionary.h"

namespace game {

// The four meshes of one mesh holder, in order of rising damage (undamaged, light, heavy, wrecked).
struct CarVisualMeshes {
    std::vector<std::string> meshes;

    // Reads every mesh named here into the current mesh library now, so that swapping to one
    // later (a hit on the road) reads no file.
    void Preload() const;

    template <class V>
    void VisitFields(V& v) {
        v("meshes", meshes);
    }
};

class Car : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "Car";
    static constexpr std::string_view OPEN_HOOD_ID = "OpenHood";
    static constexpr std::string_view CLOSE_HOOD_ID = "CloseHood";
    // Waypoints of the ride to the truck at which the front wheels steer, then straighten.
    static constexpr int STEER_WAYPOINT = 3;
    static constexpr int STRAIGHTEN_WAYPOINT = 5;

    static constexpr engine::Vec3 FRONT_WHEELS_ROTATION_ANGLE{0.0f, 20.0f, 0.0f};
    static constexpr float FRONT_WHEELS_ROTATION_ANIM_TIME = 0.4f;

    template <class V>
    void VisitFields(V& v) {
        v("_bodyType", _bodyType);
        v("_frontLeftWheelPosition", _frontLeftWheelPosition);
        v("_frontRightWheelPosition", _frontRightWheelPosition);
        v("_rearLeftWheelPosition", _rearLeftWheelPosition);
        v("_rearRightWheelPosition", _rearRightWheelPosition);
        v("_engineVisual", _engineVisual);
        v("_carVisualsDict", _carVisualsDict);
        v("_isEngineInBack", _isEngineInBack);
    }

    Car() = default;
    // A copy (a produced car, a car from its template) collects the spins of its own mounted
    // wheels when it wakes; it never drives the wheels of the car it was copied from.
    Car(const Car& other);

    // Hides the engine and places the car.
    void Init(engine::Vec3 position, engine::Quat rotation);
    // Plays every "OpenHood" tween of the scene (not only this car's).
    void OpenHood();
    // Gives every mesh holder of _carVisualsDict its mesh for `damage`: 0 or less undamaged, up to
    // 0.5 light, up to 0.75 heavy, above that wrecked.
    void UpdateCarVisuals(float damage);
    // Reads the meshes of every damage level (CarVisualMeshes::Preload).
    void PreloadCarVisuals() const;
    void SetAssemblyLineStage(AssemblyLineStage stage) { _currentAssemblyLineStage = stage; }
    AssemblyLineStage CurrentAssemblyLineStage() const { return _currentAssemblyLineStage; }
    // Stage Engine, the engine shown, the hood closed.
    void MountEngine();
    // The rear pair (spins left playing) or the front pair (all four spins paused), scaled for
    // this car's body.
    void MountWheels(const WheelsData& wheels, bool mountRearWheels);
    // Rides `assemblyLineStagePath` (Catmull-Rom, `speed` units per second, after `delay`), the
    // wheels spinning from onStart to onComplete. Returns the path tween.
    engine::Tween Transport(std::vector<engine::Vec3> assemblyLineStagePath,
                            std::function<void()> onStart, std::function<void()> onComplete,
                            float speed = 6.0f, std::function<void(int)> onWaypointChanged = {},
                            float delay = 0.5f);
    bool IsEngineInBack() const { return _isEngineInBack; }
    BodyType GetBodyType() const { return _bodyType; }
    // The spin tweens of the wheels mounted so far, in mounting order.
    const std::vector<engine::Ref<engine::TweenAnimation>>& WheelsAnimations() const {
        return _wheelsAnimations;
    }
    // The steering reaction of a finished car (stage Engine) on its way to the truck: the front
    // wheel nodes turn to FRONT_WHEELS_ROTATION_ANGLE at STEER_WAYPOINT and back at
    // STRAIGHTEN_WAYPOINT. Other waypoints and unfinished cars do nothing.
    void OnWaypointChanged(int waypoint);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void CloseHood();
    void RotateWheels();
    void StopRotateWheels();
    void AddWheelAnimation(engine::SceneNode& wheel);
    void MountWheel(const engine::Ref<engine::SceneNode>& wheelTemplate,
                    const engine::Ref<engine::SceneNode>& wheelPosition, engine::Vec3 scale);
    void CollectMountedWheelAnimations();
    void SteerFrontWheels(engine::Quat localRotation);

    BodyType _bodyType = BodyType::Saucy;
    engine::Ref<engine::SceneNode> _frontLeftWheelPosition;
    engine::Ref<engine::SceneNode> _frontRightWheelPosition;
    engine::Ref<engine::SceneNode> _rearLeftWheelPosition;
    engine::Ref<engine::SceneNode> _rearRightWheelPosition;
    engine::Ref<engine::SceneNode> _engineVisual;
    SerializedDictionary<engine::Ref<engine::MeshHolder>, CarVisualMeshes> _carVisualsDict;
    bool _isEngineInBack = false;
    AssemblyLineStage _currentAssemblyLineStage = AssemblyLineStage::Warehouse;
    std::vector<engine::Ref<engine::TweenAnimation>> _wheelsAnimations;
    engine::Unshared<engine::Tween> _frontLeftSteering;
    engine::Unshared<engine::Tween> _frontRightSteering;
};

}  // namespace game
