// Trigger detection and ray casts allocate nothing once the world has seen its colliders: counted
// through replaced global allocation functions in this test executable.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "tests/engine/collision/collision_fixture.h"

namespace {

bool counting = false;
int allocations = 0;

void* Allocate(std::size_t size) {
    if (counting) {
        ++allocations;
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

using engine::CollisionWorld;
using engine::SceneNode;

// Counts without allocating.
class Counter : public engine::Component,
                public engine::TriggerListener,
                public engine::TapListener {
public:
    void OnTriggerEntered(engine::Collider&) override { ++entered; }
    void OnTapped() override { ++taps; }
    int entered = 0;
    int taps = 0;
};

class SteadyStateTest : public fixtures::CollisionFixture {};

TEST_F(SteadyStateTest, DetectionAndRayCastsDoNotAllocate) {
    std::vector<SceneNode*> movers;
    for (int i = 0; i < 20; ++i) {
        SceneNode& zone = Node("zone", {static_cast<float>(i) * 3.0f, 0, 0});
        Box(zone, {2, 2, 2}, true);
        zone.AddComponent<Counter>();
        SceneNode& mover = Node("mover", {static_cast<float>(i) * 3.0f, 0, 5});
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
        world.DispatchTap({{0, 0, -10}, {0, 0, 1}}, CollisionWorld::ALL_LAYERS);
    };
    step(0);
    step(1);
    counting = true;
    for (int n = 0; n < 10; ++n) {
        step(n);
    }
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(movers[0]->GetComponent<Counter>()->entered, 6) << "the steps did enter";
}

}  // namespace
