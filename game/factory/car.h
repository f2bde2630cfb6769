// A car on the line, on the truck and at the sale. It is created from its body's template when the
// body is mounted, receives its wheels and engine at the next stations, rides paths with its
// wheels spinning, opens and closes its hood, and shows its damage by swapping meshes.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

    template <class V>
    void VisitFields(V& v) {
        v("meshes", meshes);
    }
};

class Car : public engine::Component {
public:
    static constexpr std::string_view TYPE_NAME = "Car";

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

    void Init(engine::Vec3 position, engine::Quat rotation);
    void OpenHood();
    void UpdateCarVisuals(float damage);
    void SetAssemblyLineStage(AssemblyLineStage stage) { _currentAssemblyLineStage = stage; }
    AssemblyLineStage CurrentAssemblyLineStage() const { return _currentAssemblyLineStage; }
    void MountEngine();
    void MountWheels(const WheelsData& wheels, bool mountRearWheels);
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

protected:
    void OnDestroy() override;

private:
    void CloseHood();
    void RotateWheels();
    void StopRotateWheels();
    void AddWheelAnimation(engine::SceneNode& wheel);
    void OnWaypointChanged(int waypoint);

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
};

}  // namespace game
