/*
 * Takes a car through one station and keeps the station's selection and level. A clicked part
 * button fixes the part index and starts the arms; their events return here as mount and finish
 * callbacks, which put the part on the car through the factory and decide when the car may leave.
 * The counters and flags behind that decision are cleared both on reset and at each click. The
 * level feeds the price multiplier, the upgrade cost and the decorations.
 */
#include "game/factory/workstation.h"

#include <string>

#include "engine/scene/scene_node.h"
#include "game/core/game_manager.h"
#include "game/core/game_sounds.h"
#include "game/factory/car_part_button.h"
#include "game/factory/factory_manager.h"
#include "game/factory/robotic_arm.h"
#include "game/factory/workstation_visuals.h"
#include "game/ui/sign_posts_controller.h"
#include "game/ui/tutorial_manager.h"

namespace game {

void Workstation::Awake() {
    if (_baseMeshRenderer) {
        // Read before ApplyMaterial runs below; otherwise the unselected look would be set from a
        // name not yet filled in.
        _normalMaterial = _baseMeshRenderer->MaterialName();
    }
    if (_standNameText) {
        _standNameText->SetText(AssemblyLineStageName(_assemblyLineStage));
    }
    for (const engine::Ref<CarPartButton>& button : _carPartButtons) {
        if (button) {
            button->OnButtonClicked.Subscribe(*this,
                                              [this](int partIndex) { InitRoboticArm(partIndex); });
        }
    }
    if (_roboticArm) {
        SubscribeToArm(*_roboticArm, true);
    }
    if (_secondaryRoboticArm) {
        SubscribeToArm(*_secondaryRoboticArm, false);
    }
    _isSelected = false;
    SetZoneEffect(false);
    ApplyMaterial();
}

void Workstation::SubscribeToArm(RoboticArm& arm, bool isMainArm) {
    // Owned by this station, as the buttons' are: neither calls back into a station that is gone.
    arm.OnPartAssemblyDone().Subscribe(*this, [this](int) { OnArmMountedPart(); });
    // The second arm reports only its mounting. Its end of work is not waited for.
    if (isMainArm) {
        arm.OnWorkFinished().Subscribe(*this, [this] { OnMainArmFinishedWork(); });
    }
}

void Workstation::OnTapped(const engine::TapHit&) {
    GameManager* gameManager = GameManager::Instance();
    // Outside the time for upgrades a tap changes nothing: no selection, no sound, no event.
    if (gameManager == nullptr || !gameManager->CanUpgardeWorkstations()) {
        return;
    }
    Select();
    GameSounds::Play(GameSounds::SELECT);
    OnWorkstationSelected.Raise(*this);
}

Workstation& Workstation::Select() {
    _isSelected = true;
    ApplyMaterial();
    SetZoneEffect(true);
    return *this;
}

void Workstation::Unselect() {
    _isSelected = false;
    SetZoneEffect(false);
    ApplyMaterial();
}

void Workstation::SetZoneEffect(bool on) {
    if (!_zoneEffect) {
        return;
    }
    _zoneEffect->Node().SetActive(on);
    if (on) {
        _zoneEffect->Play(true);
    }
}

void Workstation::ApplyMaterial() {
    if (_baseMeshRenderer) {
        _baseMeshRenderer->SetSharedMaterial(_isSelected ? _selectedMaterial : _normalMaterial);
    }
}

void Workstation::Init(int currentLevel) {
    _currentLevel = currentLevel;
    if (_workstationVisuals) {
        _workstationVisuals->Init(currentLevel);
    }
}

int64_t Workstation::GetUpgradeCost() const {
    // The cost grows in a straight line: with a base price of 200, leaving level 1 costs 200 and
    // leaving level 3 costs 600.
    return static_cast<int64_t>(_currentLevel) * _baseUpgradePrice;
}

void Workstation::UpgradeWorkstation() {
    if (IsMaxLevel()) {
        return;
    }
    // Raised before the calls below, so the decorations are refreshed for the new level.
    ++_currentLevel;
    if (_workstationVisuals) {
        _workstationVisuals->Refesh(_currentLevel);
    }
    if (GameManager* gameManager = GameManager::Instance()) {
        gameManager->SaveData();
    }
}

float Workstation::GetCarPriceMultiplier() const {
    // With a base multiplier of 0.1, level 1 gives 1.1 and level 5 gives 1.5.
    return _baseMultiplier * static_cast<float>(_currentLevel) + 1.0f;
}

bool Workstation::IsWorking() const {
    // Only the main arm counts, so this can be false while the second arm still moves. A station
    // without a main arm is never working.
    return _roboticArm && _roboticArm->IsWorking();
}

RoboticArm* Workstation::MainArm() const {
    return _roboticArm.Get();
}

RoboticArm* Workstation::SecondaryArm() const {
    return _secondaryRoboticArm.Get();
}

int Workstation::ArmCount() const {
    return (_roboticArm ? 1 : 0) + (_secondaryRoboticArm ? 1 : 0);
}

void Workstation::ResetWorkstation() {
    _isPartAssembled = false;
    _mountRearWheels = false;
    _mountedParts = 0;
    _mainArmFinished = false;
    _carSentOn = false;
    for (const engine::Ref<CarPartButton>& button : _carPartButtons) {
        if (button) {
            button->InitButton(*this);
        }
    }
}

void Workstation::OverrideAnimationBaseOnCarType(BodyType carType) {
    // Only the main arm takes the override, and only at stations that ask for it.
    if (_overrideAnimationBaseOnCarType && _roboticArm) {
        _roboticArm->OverrideAnimationBaseOnCarType(carType, _assemblyLineStage);
    }
}

void Workstation::InitRoboticArm(int partIndex) {
    if (TutorialManager* tutorial = TutorialManager::Instance()) {
        if (_assemblyLineStage == AssemblyLineStage::Engine) {
            // The last station only hides the pointers; the tutorial goes on after the drive.
            if (SignPostsController* signPosts = tutorial->SignPosts()) {
                signPosts->HideSignPosts();
            }
        } else {
            tutorial->ShowNextTutorialStep();
        }
    }
    // All progress is set before the arms start, so their callbacks count from zero for this car.
    _isPartAssembled = true;
    _mountRearWheels = true;
    _currentPartSelectedIndex = partIndex;
    _mountedParts = 0;
    _mainArmFinished = false;
    _carSentOn = false;
    for (RoboticArm* arm : {MainArm(), SecondaryArm()}) {
        if (arm != nullptr) {
            // Both arms get the same index, and each gets it before Work, because its events show
            // and report that part.
            arm->SetupMachine(partIndex);
            arm->Work();
        }
    }
}

void Workstation::AssemblyPart() {
    FactoryManager* factory = FactoryManager::Instance();
    if (factory == nullptr) {
        return;
    }
    switch (_assemblyLineStage) {
        case AssemblyLineStage::Body:
            factory->MountBody(_currentPartSelectedIndex);
            break;
        case AssemblyLineStage::Wheels:
            factory->MountWheels(_currentPartSelectedIndex, _mountRearWheels);
            // The next mount for this car therefore passes false; the next button click sets the
            // flag again.
            _mountRearWheels = false;
            break;
        case AssemblyLineStage::Engine:
            factory->MountEngine(_currentPartSelectedIndex);
            break;
        case AssemblyLineStage::Warehouse:
            break;
    }
}

void Workstation::OnArmMountedPart() {
    AssemblyPart();
    // Counted after the part is on the car, so a send triggered by the last mount finds the car
    // complete.
    ++_mountedParts;
    SendCarOnWhenDone();
}

void Workstation::OnMainArmFinishedWork() {
    _mainArmFinished = true;
    SendCarOnWhenDone();
}

void Workstation::SendCarOnWhenDone() {
    // The car's next path follows its stage, which is complete only once every arm has mounted
    // (at the wheels station the front pair makes it Wheels).
    if (_carSentOn || !_mainArmFinished || _mountedParts < ArmCount()) {
        return;
    }
    // Set before the factory is called, so further arm events for this car return above.
    _carSentOn = true;
    if (FactoryManager* factory = FactoryManager::Instance()) {
        factory->TransportCarToNextWorkstation();
    }
}

}  // namespace game
