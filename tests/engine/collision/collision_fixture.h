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

// Records every contact it is told about: the other collider's node name and its own collider;
// `onEntered` runs after recording. Hears its children's contacts when `hearsChildren` is set.
class TriggerProbe : public engine::Component, public engine::TriggerListener {
public:
    void OnTriggerEntered(const engine::TriggerContact& contact) override {
        seen.push_back(contact.other.Node().Name());
        own.push_back(&contact.own);
        if (onEntered) {
            onEntered(contact.other);
        }
    }
    bool HearsChildTriggers() const override { return hearsChildren; }

    std::vector<std::string> seen;
    std::vector<const engine::Collider*> own;
    std::function<void(engine::Collider&)> onEntered;
    bool hearsChildren = false;
};

// Counts taps and keeps the last hit; `onTapped` runs after recording. Hears its children's taps
// when `hearsChildren` is set.
class TapProbe : public engine::Component, public engine::TapListener {
public:
    void OnTapped(const engine::TapHit& hit) override {
        ++taps;
        lastHit = hit;
        if (onTapped) {
            onTapped(hit);
        }
    }
    bool HearsChildTaps() const override { return hearsChildren; }

    int taps = 0;
    engine::TapHit lastHit;
    std::function<void(const engine::TapHit&)> onTapped;
    bool hearsChildren = false;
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
