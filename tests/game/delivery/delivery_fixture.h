// A running engine with the pieces of a delivery built in code: a route of waypoints with an
// optional finish volume, and a truck (simple or physics mode) whose collider is on the truck's
// layer. Managers are reset around each test so that every test starts with fresh ones.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/collision/box_collider.h"
#include "engine/math/rotation.h"
#include "engine/physics/ground_plane.h"
#include "engine/runtime/engine.h"
#include "game/core/game_manager.h"
#include "game/delivery/checkpoint.h"
#include "game/delivery/delivery_route.h"
#include "game/delivery/delivery_truck.h"
#include "game/delivery/traffic_car.h"
#include "game/factory/factory_manager.h"
#include "game/ui/delivery_truck_ui.h"
#include "game/ui/tutorial_manager.h"
#include "game/util/project_constants.h"
#include "tests/game/authored_fields.h"

namespace fixtures {

using NodeRefs = std::vector<engine::Ref<engine::SceneNode>>;

class DeliveryFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    DeliveryFixture() { ResetManagers(); }
    ~DeliveryFixture() override { ResetManagers(); }

    static void ResetManagers() {
        game::GameManager::ResetInstance();
        game::FactoryManager::ResetInstance();
        game::TutorialManager::ResetInstance();
    }

    void Frames(int count) { engine.Loop().RunFrames(count, FRAME); }
    void RunFor(float seconds) { Frames(static_cast<int>(seconds / FRAME + 0.5f)); }
    double Now() { return engine.GetTime().TimeSinceStart(); }

    engine::SceneNode& Node(const std::string& name, engine::Vec3 position = engine::VEC3_ZERO,
                            engine::SceneNode* parent = nullptr) {
        engine::SceneNode& node = engine.GetScene().CreateNode(name, parent);
        node.SetPosition(position);
        return node;
    }

    NodeRefs Nodes(const std::string& prefix, const std::vector<engine::Vec3>& positions,
                   engine::SceneNode* parent = nullptr) {
        NodeRefs nodes;
        for (size_t i = 0; i < positions.size(); ++i) {
            nodes.emplace_back(Node(prefix + std::to_string(i), positions[i], parent));
        }
        return nodes;
    }

    static engine::BoxCollider& AddBox(engine::SceneNode& node, engine::Vec3 size, bool trigger) {
        engine::BoxCollider& box = node.AddComponent<engine::BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return box;
    }

    // A level whose forward axis is +z (the band lies along z), with its finish volume where
    // asked.
    game::DeliveryRoute& MakeRoute(const std::vector<engine::Vec3>& waypoints, float maxOffset,
                                   bool smooth = false, int smoothingLevel = 1) {
        engine::SceneNode& level = Node("Level");
        game::DeliveryRoute& route = level.AddComponent<game::DeliveryRoute>();
        SetField(route, "_routeWaypoints", Nodes("Waypoint", waypoints, &level));
        SetField(route, "_maxRouteOffset", maxOffset);
        SetField(route, "_smoothPath", smooth);
        SetField(route, "_smoothingLevel", smoothingLevel);
        return route;
    }

    static void AddFinish(game::DeliveryRoute& route, engine::Vec3 position, engine::Vec3 size) {
        // The finish sits on the route's own node; the waypoints are its children and keep their
        // world positions.
        engine::SceneNode& node = route.Node();
        std::vector<engine::Vec3> kept;
        for (size_t i = 0; i < node.ChildCount(); ++i) {
            kept.push_back(node.Child(i).Position());
        }
        node.SetPosition(position);
        for (size_t i = 0; i < node.ChildCount(); ++i) {
            node.Child(i).SetPosition(kept[i]);
        }
        AddBox(node, size, true);
    }

    // A simple-mode truck with its collider on its own node, on the truck's layer.
    game::DeliveryTruck& MakeTruck() {
        engine::SceneNode& node = Node("Truck");
        node.SetLayer(game::ProjectConstants::Layers::DELIVERY_TRUCK);
        AddBox(node, engine::Vec3(2.0f, 2.0f, 4.0f), false);
        return node.AddComponent<game::DeliveryTruck>();
    }

    engine::Engine engine;
};

}  // namespace fixtures
