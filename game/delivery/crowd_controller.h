// The roadside crowd: two lines of citizens along authored nodes. When the truck enters its
// trigger volume the truck's damage freezes, the traffic stops, and the crowd cheers (truck not
// wrecked) or boos, each citizen showing one emoji after the other.
#pragma once

#include <string_view>
#include <vector>

#include "engine/collision/trigger_listener.h"
#include "engine/math/types.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_node.h"

namespace game {

class Citizen;
class DeliveryTruck;

class CrowdController : public engine::Component, public engine::TriggerListener {
public:
    static constexpr std::string_view TYPE_NAME = "CrowdController";
    static constexpr float CITIZEN_SPAWN_RADIUS = 4.0f;
    static constexpr int CITIZENS_FREQUENCY = 10;
    static constexpr engine::Vec3 CITIZENS_SCALE{0.6f, 0.6f, 0.6f};
    static constexpr float START_EMOJI_INTERVAL_MIN = 0.1f;
    static constexpr float START_EMOJI_INTERVAL_MAX = 0.5f;
    static constexpr float SECOND_LINE_DISTANCE = 9.0f;

    template <class V>
    void VisitFields(V& v) {
        v("_citizensLine", _citizensLine);
        v("_citizenFaceTarget", _citizenFaceTarget);
        v("_container", _container);
        v("_drawGizmos", _drawGizmos);
    }

    void SpawnCrowd();
    void SpawnCitiziensInFirstLine();
    void SpawnCitiziensInSecondLine();
    void ResetCrowd();
    void ClearCrowd();
    bool HasPassedCrowdCheckpoint() const { return _hasPassedCrowdCheckpoint; }
    const std::vector<engine::Ref<Citizen>>& Citizens() const { return _citizens; }

    void OnTriggerEntered(const engine::TriggerContact& contact) override;

private:
    // Ten citizens per segment of the line, each segment's points shifted by `lineShift`.
    void SpawnLine(engine::Vec3 lineShift);
    void SpawnCitizen(engine::Vec3 basePosition, int pointIndex);
    void OnDeliveryTruckPassed(DeliveryTruck& truck);
    void StartCheeringAll();
    void StartDiscouragingAll();
    engine::Routine StartCheering();
    engine::Routine StartDiscouraging();
    // Everybody cheers (or boos) at once, then each citizen's emoji routine starts in turn.
    engine::Routine Wave(bool isDeliverySuccess);
    void StopWave();

    std::vector<engine::Ref<engine::SceneNode>> _citizensLine;
    engine::Ref<engine::SceneNode> _citizenFaceTarget;
    engine::Ref<engine::SceneNode> _container;
    bool _drawGizmos = false;
    bool _hasPassedCrowdCheckpoint = false;
    engine::RoutineHandle _currentRoutine;
    std::vector<engine::Ref<Citizen>> _citizens;
};

}  // namespace game
