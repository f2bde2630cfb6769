#include "game/factory/car_part_button.h"

#include "engine/scene/scene_node.h"
#include "engine/tween/tweens.h"
#include "game/core/game_manager.h"
#include "game/core/game_sounds.h"
#include "game/factory/factory_manager.h"
#include "game/factory/workstation.h"

namespace game {

void CarPartButton::Awake() {
    _initialPosition = Node().Position();
}

void CarPartButton::InitButton(Workstation& workstation) {
    _currentWorkstation = workstation;
    _press->Kill();
    Node().SetPosition(_initialPosition);
    if (_meshRenderer) {
        _meshRenderer->SetSharedMaterial(_normalColor);
    }
}

void CarPartButton::OnTapped(const engine::TapHit&) {
    TryAssemblyPart();
}

bool CarPartButton::CanAssemblyPart() const {
    Workstation* workstation = _currentWorkstation.Get();
    if (workstation == nullptr || workstation->IsPartAssembled()) {
        return false;
    }
    GameManager* gameManager = GameManager::Instance();
    if (gameManager == nullptr || gameManager->GameplayState() != GameplayState::Assembling) {
        return false;
    }
    FactoryManager* factory = FactoryManager::Instance();
    // The car must also wait at this very station: a part for a station it has not reached
    // would have no car (or a car at the wrong stage) to go on.
    return factory != nullptr && factory->CanAssemblyPart() &&
           factory->IsCarWaitingAt(workstation->WorkstationType());
}

void CarPartButton::TryAssemblyPart() {
    if (!CanAssemblyPart()) {
        return;
    }
    GameSounds::Play(GameSounds::TAP);
    const engine::Vec3 local = Node().LocalPosition();
    _press = engine::Tweens::LocalMove(Node(), {local.x, 0.0f, local.z}, PRESS_TIME);
    if (_meshRenderer) {
        _meshRenderer->SetSharedMaterial(_selectedColor);
    }
    OnButtonClicked.Raise(_partIndex);
}

}  // namespace game
