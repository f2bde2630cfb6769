/*
 * Scores lateral offsets by cost and returns the cheapest. Choose reduces the checkpoints to the
 * nearest one ahead, then puts a set of candidate offsets through Cost, which adds up the move,
 * the traffic and the checkpoint's reward. Nothing is kept between calls but the settings, so the
 * same input gives the same offset.
 */
#include "app/lane_planner.h"

#include <algorithm>
#include <cmath>

namespace app {

// The negative weight turns a touch into a gain in Cost and also makes Choose try each car's own
// line.
LanePlanner::Settings LanePlanner::Careless() {
    Settings settings;
    settings.trafficWeight = -10.0f;
    settings.checkpointWeight = 0.0f;
    return settings;
}

float LanePlanner::Choose(float current, float maxOffset, std::span<const RoadThing> traffic,
                          std::span<const RoadThing> checkpoints) const {
    // A negative maxOffset becomes 0, because std::clamp needs its lower bound not above its upper
    // one.
    const float limit = std::max(0.0f, maxOffset);
    current = std::clamp(current, -limit, limit);
    const RoadThing* checkpoint = nullptr;
    for (const RoadThing& thing : checkpoints) {
        if (thing.ahead >= 0.0f && thing.ahead <= _settings.checkpointAhead &&
            (checkpoint == nullptr || thing.ahead < checkpoint->ahead)) {
            checkpoint = &thing;
        }
    }
    // Staying put is the first candidate, and another must beat it by more than 1e-4, so ties and
    // rounding noise don't move the truck.
    float best = current;
    float bestCost = Cost(current, current, traffic, checkpoint);
    // At least two candidates, since the step divides by count - 1. With limit 3 and 13 candidates
    // the step is 0.5: -3, -2.5, up to 3.
    const int count = std::max(2, _settings.candidates);
    for (int i = 0; i < count; ++i) {
        const float offset = -limit + 2.0f * limit * static_cast<float>(i) / (count - 1);
        const float cost = Cost(offset, current, traffic, checkpoint);
        if (cost < bestCost - 1e-4f) {
            best = offset;
            bestCost = cost;
        }
    }
    // The even steps can miss the checkpoint's line (1.2 falls between 1.0 and 1.5), so it is
    // tried exactly.
    if (checkpoint != nullptr) {
        const float aimed = std::clamp(checkpoint->offset, -limit, limit);
        const float cost = Cost(aimed, current, traffic, checkpoint);
        if (cost < bestCost - 1e-4f) {
            best = aimed;
            bestCost = cost;
        }
    }
    if (_settings.trafficWeight < 0.0f) {
        // Seeking the traffic: each car's own line is a candidate too.
        for (const RoadThing& car : traffic) {
            const float aimed = std::clamp(car.offset, -limit, limit);
            const float cost = Cost(aimed, current, traffic, checkpoint);
            if (cost < bestCost - 1e-4f) {
                best = aimed;
                bestCost = cost;
            }
        }
    }
    return best;
}

float LanePlanner::Cost(float offset, float current, std::span<const RoadThing> traffic,
                        const RoadThing* checkpoint) const {
    float cost = _settings.moveCost * std::abs(offset - current);
    for (const RoadThing& car : traffic) {
        if (car.ahead < -_settings.behind || car.ahead > _settings.lookAhead) {
            continue;
        }
        const float overlap = _settings.clearance - std::abs(car.offset - offset) * car.scale;
        if (overlap > 0.0f) {
            // Nearness is 1 for a car level with the truck or behind it, 0.5 at 15 units and 0.2
            // at 60. Any overlap costs at least half the weight: a car 15 ahead, 1.6 off at scale
            // 1, adds 10 * 0.5 * 0.75 = 3.75.
            const float nearness = 1.0f / (1.0f + std::max(0.0f, car.ahead) / 15.0f);
            cost +=
                _settings.trafficWeight * nearness * (0.5f + 0.5f * overlap / _settings.clearance);
        }
    }
    if (checkpoint != nullptr) {
        // The reward fades linearly to nothing at checkpointWidth: a miss of 1 with width 2 and
        // weight 2 takes 1 off the cost.
        const float miss = std::abs(checkpoint->offset - offset) * checkpoint->scale;
        cost -=
            _settings.checkpointWeight * std::max(0.0f, 1.0f - miss / _settings.checkpointWidth);
    }
    return cost;
}

}  // namespace app
