// A scene with a current collision world, collider helpers, and listener components that record
// what they are told.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/collision/box_collider.h"
#include "engine/collision/collision_world.h"
#include "engine/collision/sphere_collider.h"
#include "engine/collision/tap_listener.h"
#include "engine/collision/trigger_listener.h"
#include "tests/fixtures/scene_fixture.h"

namespace fixtures {

// Records the node name of every collider it is told about; `onEntered` runs after recording.
class TriggerProbe : public engine::Component, public engine::TriggerListener {
public:
    void OnTriggerEntered(engine::Collider& other) override {
        seen.push_back(other.Node().Name());
        if (onEntered) {
            onEntered(other);
        }
    }

    std::vector<std::string> seen;
    std::function<void(engine::Collider&)> onEntered;
};

class TapProbe : public engine::Component, public engine::TapListener {
public:
    void OnTapped() override {
        ++taps;
        if (onTapped) {
            onTapped();
        }
    }

    int taps = 0;
    std::function<void()> onTapped;
};

class CollisionFixture : public ::testing::Test, public SceneFixture {
public:
    CollisionFixture() { world.MakeCurrent(); }

    engine::SceneNode& Node(std::string name, engine::Vec3 position, int layer = 0) {
        engine::SceneNode& node = scene.CreateNode(std::move(name));
        node.SetPosition(position);
        node.SetLayer(layer);
        return node;
    }

    engine::BoxCollider& Box(engine::SceneNode& node, engine::Vec3 size = engine::VEC3_ONE,
                             bool trigger = false) {
        auto& box = node.AddComponent<engine::BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return box;
    }

    engine::SphereCollider& Sphere(engine::SceneNode& node, float radius = 0.5f,
                                   bool trigger = false) {
        auto& sphere = node.AddComponent<engine::SphereCollider>();
        sphere.SetRadius(radius);
        sphere.SetTrigger(trigger);
        return sphere;
    }

    engine::CollisionWorld world;
};

}  // namespace fixtures
