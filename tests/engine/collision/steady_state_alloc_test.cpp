// Trigger detection and ray casts allocate nothing once the world has seen its colliders (counted
// by the shared counting allocator).
#include <gtest/gtest.h>

#include "tests/engine/collision/collision_fixture.h"
#include "tests/fixtures/allocation_counter.h"

namespace {

using engine::CollisionWorld;
using engine::SceneNode;

// Counts without allocating.
class Counter : public engine::Component,
                public engine::TriggerListener,
                public engine::TapListener {
public:
    void OnTriggerEntered(const engine::TriggerContact&) override { ++entered; }
    void OnTapped(const engine::TapHit&) override { ++taps; }
    bool HearsChildTriggers() const override { return hearsChildren; }
    bool HearsChildTaps() const override { return hearsChildren; }
    int entered = 0;
    int taps = 0;
    bool hearsChildren = false;
};

class SteadyStateTest : public fixtures::CollisionFixture {};

TEST_F(SteadyStateTest, DetectionAndRayCastsDoNotAllocate) {
    // The movers ride under one fleet node that hears its children, so reports walk up a chain.
    SceneNode& fleet = Node("fleet", {0, 0, 0});
    Counter& fleetCounter = fleet.AddComponent<Counter>();
    fleetCounter.hearsChildren = true;
    std::vector<SceneNode*> movers;
    for (int i = 0; i < 20; ++i) {
        SceneNode& zone = Node("zone", {static_cast<float>(i) * 3.0f, 0, 0});
        Box(zone, {2, 2, 2}, true);
        zone.AddComponent<Counter>();
        SceneNode& mover = scene.CreateNode("mover", &fleet);
        mover.SetPosition({static_cast<float>(i) * 3.0f, 0, 5});
        Sphere(mover, 0.5f);
        mover.AddComponent<Counter>();
        movers.push_back(&mover);
    }
    // In and out of the zones, so that every step either enters or leaves every pair.
    auto step = [&](int n) {
        for (SceneNode* mover : movers) {
            mover->SetPosition(mover->Position() + engine::Vec3(0, 0, n % 2 == 0 ? -5.0f : 5.0f));
        }
        world.DetectTriggers();
        engine::RaycastHit hit;
        world.Raycast({{0, 0, -10}, {0, 0, 1}}, 100.0f, CollisionWorld::ALL_LAYERS, hit);
        world.DispatchTap({{0, 0, -10}, {0, 0, 1}}, {}, CollisionWorld::ALL_LAYERS);
    };
    step(0);
    step(1);
    const fixtures::AllocationCounter counter;
    for (int n = 0; n < 10; ++n) {
        step(n);
    }
    EXPECT_EQ(counter.Allocations(), 0u);
    EXPECT_EQ(movers[0]->GetComponent<Counter>()->entered, 6) << "the steps did enter";
    EXPECT_EQ(fleetCounter.entered, 20 * 6) << "the fleet heard every mover";
}

}  // namespace
