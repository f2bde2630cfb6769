// One station of the assembly line (body, wheels or engine). Its part buttons choose the part, its
// arm (two at the wheels station) mounts it through the factory manager. On the home screen a tap
// selects it for an upgrade; its level multiplies every car's price and picks its decorations.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/collision/tap_listener.h"
#include "engine/core/event.h"
#include "engine/effects/particle_effect.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/component.h"
#include "engine/ui/text_label.h"
#include "game/factory/assembly_line_stage.h"
#include "game/factory/body_type.h"

namespace game {

class CarPartButton;
class RoboticArm;
class WorkstationVisuals;

class Workstation : public engine::Component, public engine::TapListener {
public:
    static constexpr std::string_view TYPE_NAME = "Workstation";
    static constexpr int MAX_WORKSTATION_LEVEL = 10;

    // Raised by a station tapped while upgrades are allowed; shared by all stations.
    static inline engine::Event<Workstation&> OnWorkstationSelected;

    template <class V>
    void VisitFields(V& v) {
        v("_assemblyLineStage", _assemblyLineStage);
        v("_carPartButtons", _carPartButtons);
        v("_roboticArm", _roboticArm);
        v("_secondaryRoboticArm", _secondaryRoboticArm);
        v("_workstationVisuals", _workstationVisuals);
        v("_baseMultiplier", _baseMultiplier);
        v("_baseUpgradePrice", _baseUpgradePrice);
        v("_baseMeshRenderer", _baseMeshRenderer);
        v("_selectedMaterial", _selectedMaterial);
        v("_standNameText", _standNameText);
        v("_zoneEffect", _zoneEffect);
        v("_overrideAnimationBaseOnCarType", _overrideAnimationBaseOnCarType);
    }

    // The level from the player record, with the decorations up to it.
    void Init(int currentLevel);
    // CurrentLevel x _baseUpgradePrice: what the next upgrade costs.
    int64_t GetUpgradeCost() const;
    // One level up with its decoration, and the player record saved. Does nothing at
    // MAX_WORKSTATION_LEVEL. The caller takes the money.
    void UpgradeWorkstation();
    // Selects without asking the game and without raising OnWorkstationSelected.
    Workstation& Select();
    void Unselect();
    // One arm has put its part on the car: the factory mounts it (at the wheels station the
    // first call mounts the rear pair, the second the front pair).
    void AssemblyPart();
    // 1 + _baseMultiplier x CurrentLevel.
    float GetCarPriceMultiplier() const;
    // Ready for a new car: no part chosen, every button back in place.
    void ResetWorkstation();
    void OverrideAnimationBaseOnCarType(BodyType carType);

    bool IsWorking() const;
    bool IsPartAssembled() const { return _isPartAssembled; }
    int32_t CurrentLevel() const { return _currentLevel; }
    AssemblyLineStage WorkstationType() const { return _assemblyLineStage; }
    bool IsSelected() const { return _isSelected; }
    bool IsMaxLevel() const { return _currentLevel >= MAX_WORKSTATION_LEVEL; }
    RoboticArm* MainArm() const;
    RoboticArm* SecondaryArm() const;
    const std::vector<engine::Ref<CarPartButton>>& CarPartButtons() const {
        return _carPartButtons;
    }

    void OnTapped(const engine::TapHit& hit) override;

protected:
    void Awake() override;

private:
    void InitRoboticArm(int partIndex);
    void SetZoneEffect(bool on);
    void ApplyMaterial();
    void SubscribeToArm(RoboticArm& arm, bool isMainArm);
    void OnArmMountedPart();
    void OnMainArmFinishedWork();
    // Sends the car on once per car, when the main arm has finished and every arm has mounted.
    void SendCarOnWhenDone();
    int ArmCount() const;

    AssemblyLineStage _assemblyLineStage = AssemblyLineStage::Body;
    std::vector<engine::Ref<CarPartButton>> _carPartButtons;
    engine::Ref<RoboticArm> _roboticArm;
    engine::Ref<RoboticArm> _secondaryRoboticArm;
    engine::Ref<WorkstationVisuals> _workstationVisuals;
    float _baseMultiplier = 0.0f;
    int64_t _baseUpgradePrice = 0;
    engine::Ref<engine::MeshRenderer> _baseMeshRenderer;
    std::string _selectedMaterial;
    engine::Ref<engine::TextLabel> _standNameText;
    engine::Ref<engine::ParticleEffect> _zoneEffect;
    bool _overrideAnimationBaseOnCarType = false;

    bool _isPartAssembled = false;
    int32_t _currentLevel = 1;
    std::string _normalMaterial;
    int _currentPartSelectedIndex = 0;
    bool _mountRearWheels = false;
    bool _isSelected = false;

    // This car's progress at the station: arms that have mounted, the main arm's end of work,
    // and whether the car has been sent on.
    int _mountedParts = 0;
    bool _mainArmFinished = false;
    bool _carSentOn = false;
};

}  // namespace game
