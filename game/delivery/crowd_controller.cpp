/*
 * Spawns the citizens along the authored line and runs their reaction when the truck enters the
 * trigger. SpawnCrowd fills _citizens, and OnTriggerEntered leads through OnDeliveryTruckPassed to
 * Wave, which plays one sound, animates everybody and then starts the emojis one by one.
 * ResetCrowd keeps the citizens and returns them to idle, while ClearCrowd destroys them; both
 * first stop the wave held by _currentRoutine and end by clearing the passed flag.
 */
#include "game/delivery/crowd_controller.h"

#include "engine/collision/collider.h"
#include "engine/core/list_shuffle.h"
#include "engine/math/rotation.h"
#include "game/core/game_manager.h"
#include "game/core/game_sounds.h"
#include "game/delivery/citizen.h"
#include "game/delivery/delivery_truck.h"
#include "game/util/randomizer.h"

namespace game {

void CrowdController::SpawnCrowd() {
    SpawnCitiziensInFirstLine();
    SpawnCitiziensInSecondLine();
}

void CrowdController::SpawnCitiziensInFirstLine() {
    SpawnLine(engine::VEC3_ZERO);
}

void CrowdController::SpawnCitiziensInSecondLine() {
    // The second line stands further along the world x axis.
    SpawnLine(engine::Vec3(SECOND_LINE_DISTANCE, 0.0f, 0.0f));
}

void CrowdController::SpawnLine(engine::Vec3 lineShift) {
    // Each k stands for the segment from node k to k + 1, so four nodes give three segments and up
    // to 30 citizens. Writing k + 1 < size() instead of k < size() - 1 keeps an empty list from
    // wrapping the unsigned size.
    for (size_t k = 0; k + 1 < _citizensLine.size(); ++k) {
        if (!_citizensLine[k]) {
            continue;
        }
        const engine::Vec3 basePosition = _citizensLine[k]->Position() + lineShift;
        for (int i = 0; i < CITIZENS_FREQUENCY; ++i) {
            SpawnCitizen(basePosition, static_cast<int>(k));
        }
    }
}

void CrowdController::ResetCrowd() {
    StopWave();
    for (const engine::Ref<Citizen>& citizen : _citizens) {
        if (citizen) {
            citizen->ShowIdle();
        }
    }
    _hasPassedCrowdCheckpoint = false;
}

void CrowdController::ClearCrowd() {
    StopWave();
    for (const engine::Ref<Citizen>& citizen : _citizens) {
        if (citizen) {
            GetScene()->Destroy(citizen->Node());
        }
    }
    _citizens.clear();
    _hasPassedCrowdCheckpoint = false;
}

void CrowdController::OnTriggerEntered(const engine::TriggerContact& contact) {
    engine::Collider& other = contact.other;
    if (DeliveryTruck* truck = DeliveryTruck::FromCollider(other)) {
        OnDeliveryTruckPassed(*truck);
    }
}

// The damage comparison is strict, so a truck at exactly MAX_DAMAGE_AMOUNT is booed and anything
// below it is cheered.
void CrowdController::OnDeliveryTruckPassed(DeliveryTruck& truck) {
    truck.SetIsImmuneToDamage(true);
    _hasPassedCrowdCheckpoint = true;
    // A wave already running goes on under its lost handle, as a second passage is rare.
    _currentRoutine = StartRoutine(
        truck.Damage() < DeliveryTruck::MAX_DAMAGE_AMOUNT ? StartCheering() : StartDiscouraging());
}

void CrowdController::SpawnCitizen(engine::Vec3 basePosition, int pointIndex) {
    const GameManager* gameManager = GameManager::Instance();
    const size_t k = static_cast<size_t>(pointIndex);
    if (gameManager == nullptr || !_container || k + 1 >= _citizensLine.size() ||
        !_citizensLine[k] || !_citizensLine[k + 1]) {
        return;
    }
    Randomizer::InitRandomSeed();
    const float along = Randomizer::GetRandomNumber(0.0f, 1.0f);
    // The segment runs between the unshifted nodes; the line's shift enters only through
    // basePosition. With nodes at x = 0 and x = 10 and along = 0.3, the first line centres on x =
    // 3 and the second on x = 12.
    const engine::Vec3 segment = _citizensLine[k + 1]->Position() - _citizensLine[k]->Position();
    const engine::Ref<Citizen> citizenTemplate = gameManager->GetRandomCitizenTemplate();
    if (!citizenTemplate) {
        return;
    }
    Citizen& citizen = GetScene()->Instantiate(*citizenTemplate, _container.Get());
    const engine::Vec3 position =
        Randomizer::GetRadnomPositionInCircle(basePosition + along * segment, CITIZEN_SPAWN_RADIUS);
    citizen.Init(position, citizen.Node().Rotation(), CITIZENS_SCALE);
    // Comes after Init, which sets the rotation and would undo the turn.
    if (_citizenFaceTarget) {
        citizen.Node().LookAt(_citizenFaceTarget->Position(), engine::VEC3_UP);
    }
    _citizens.emplace_back(citizen);
}

void CrowdController::StartCheeringAll() {
    for (const engine::Ref<Citizen>& citizen : _citizens) {
        if (citizen) {
            citizen->StartCheering();
        }
    }
}

void CrowdController::StartDiscouragingAll() {
    for (const engine::Ref<Citizen>& citizen : _citizens) {
        if (citizen) {
            citizen->StartDiscouraging();
        }
    }
}

engine::Routine CrowdController::StartCheering() {
    return Wave(true);
}

engine::Routine CrowdController::StartDiscouraging() {
    return Wave(false);
}

engine::Routine CrowdController::Wave(bool isDeliverySuccess) {
    // The shuffled order decides only who shows an emoji when; the animations below go to
    // everybody at once.
    engine::Shuffle(_citizens);
    GameSounds::Play(isDeliverySuccess ? GameSounds::CHEER : GameSounds::BOO);
    if (isDeliverySuccess) {
        StartCheeringAll();
    } else {
        StartDiscouragingAll();
    }
    co_await engine::NextFrame{};
    // Indexed, not iterated: the list may change while the wave waits.
    for (size_t i = 0; i < _citizens.size(); ++i) {
        // The waits add up: 30 citizens take between 3 and 15 seconds in total.
        co_await engine::WaitSeconds{
            Randomizer::GetRandomNumber(START_EMOJI_INTERVAL_MIN, START_EMOJI_INTERVAL_MAX)};
        // Checked again because the list may have shrunk during the wait above.
        if (i < _citizens.size() && _citizens[i]) {
            _citizens[i]->ShowEmoji(isDeliverySuccess);
        }
    }
}

void CrowdController::StopWave() {
    if (!_currentRoutine.IsEmpty()) {
        StopRoutine(_currentRoutine);
        _currentRoutine.Clear();
    }
}

}  // namespace game
