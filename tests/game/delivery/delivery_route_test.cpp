/*
 * Checks how a route turns its waypoint nodes into a line, shifts points of that line sideways,
 * ends the drive at its finish volume and prepares its checkpoints. The line is built on first use
 * and then kept, so later changes to the nodes do not reach it, while the spawn point is read from
 * the first node each time. Each test builds its level in code and reads the results from the
 * route, the truck or the label nodes.
 */
#include "game/delivery/delivery_route.h"

#include <gtest/gtest.h>

#include "engine/ui/text_label.h"
#include "tests/fixtures/expect_vec.h"
#include "tests/game/delivery/delivery_fixture.h"

namespace {

using engine::Vec3;
using fixtures::ExpectNear;
using fixtures::SetField;
using game::DeliveryRoute;

class DeliveryRouteTest : public fixtures::DeliveryFixture {};

TEST_F(DeliveryRouteTest, TheLineIsTakenOnceFromTheWaypointsAndSmoothedOnce) {
    for (bool smooth : {false, true}) {
        SCOPED_TRACE(smooth);
        DeliveryRoute& route = MakeRoute({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}, 3.0f, smooth);
        const std::vector<Vec3>* line = route.MainRoute();
        ASSERT_NE(line, nullptr);
        // One smoothing pass over three points gives 2 x (3 - 2) + 2 = 4, and the second point
        // lies a quarter of the way along the first segment.
        ASSERT_EQ(line->size(), smooth ? 4u : 3u);
        ExpectNear((*line)[1], smooth ? Vec3(2.5f, 0, 0) : Vec3(10, 0, 0));
        // Moving a waypoint later changes nothing: the line was taken at its first use.
        route.Node().Child(1).SetPosition({50, 0, 50});
        EXPECT_EQ(route.MainRoute(), line) << "the same cached list every time";
        ExpectNear((*route.MainRoute())[1], smooth ? Vec3(2.5f, 0, 0) : Vec3(10, 0, 0));
        // The spawn point is the first node itself, never smoothed.
        route.Node().Child(0).SetPosition({-1, 0, 2});
        ExpectNear(route.SpawnPoint(), {-1, 0, 2});
        // The level goes at once, so the next round does not share the scene with it.
        engine.GetScene().DestroyImmediate(route.Node());
    }
    DeliveryRoute& empty = MakeRoute({}, 3.0f);
    // Without waypoints there is no line at all: callers get null, not an empty list.
    EXPECT_EQ(empty.MainRoute(), nullptr);
}

TEST_F(DeliveryRouteTest, WaypointsShiftAlongTheLevelsForwardAxisWithinTheBand) {
    DeliveryRoute& route = MakeRoute({{0, 0, 0}, {10, 0, 0}}, 3.0f);
    struct Case {
        int index;
        float offset;
        Vec3 position;
    };
    // Offsets are clamped to the band of 3 on both sides, so 7 becomes 3 and -7 becomes -3.
    for (const Case& c : {Case{1, 0.0f, {10, 0, 0}}, Case{1, 2.0f, {10, 0, 2}},
                          Case{1, 7.0f, {10, 0, 3}}, Case{0, -7.0f, {0, 0, -3}}}) {
        SCOPED_TRACE(c.offset);
        ExpectNear(route.GetWaypointPositon(c.index, c.offset), c.position);
    }
    // A level turned a quarter to the right measures its band along world +x.
    route.Node().SetEulerAngles({0, 90, 0});
    // The waypoint nodes turn with their parent, but the base point stays (10, 0, 0) because the
    // line was already taken. The offset of 7 is clamped to 3, giving x = 13.
    ExpectNear(route.GetWaypointPositon(1, 7.0f), {13, 0, 0});
}

TEST_F(DeliveryRouteTest, OnlyTheTruckEnteringTheFinishEndsTheDrive) {
    DeliveryRoute& route = MakeRoute({{0, 0, 0}, {1000, 0, 0}}, 3.0f);
    AddFinish(route, {30, 0, 0}, {2, 10, 10});
    game::DeliveryTruck& truck = MakeTruck();
    truck.Init(route);
    truck.StartDrive();
    // A second truck whose collider is on another layer drives through it too.
    game::DeliveryTruck& decoy = MakeTruck();
    // The decoy has the same component and the same route, so the collider's layer is the one
    // thing that sets it apart.
    decoy.Node().SetLayer(game::ProjectConstants::Layers::DEFAULT);
    decoy.Init(route);
    decoy.StartDrive();
    RunFor(1.5f);  // both reach the finish at 35 units a second
    EXPECT_GT(truck.Node().Position().x, 30.0f);
    RunFor(4.1f);
    EXPECT_FALSE(truck.IsDriving()) << "stopped after its run-down";
    // Even at an unbroken 35 units a second, 4 s from the finish at 30 would end at 170, so 200
    // leaves a wide margin.
    EXPECT_LT(truck.Node().Position().x, 200.0f);
    EXPECT_TRUE(decoy.IsDriving());
    // At full speed the decoy covers about 35 x 5.6 = 196 units in the two runs together, so it
    // was never slowed.
    EXPECT_GT(decoy.Node().Position().x, 190.0f);
}

TEST_F(DeliveryRouteTest, CheckpointLabelsHideWhenPlacedAndShowWhenLoaded) {
    DeliveryRoute& route = MakeRoute({{0, 0, 0}, {100, 0, 0}}, 3.0f);
    fixtures::NodeRefs checkpoints;
    std::vector<engine::SceneNode*> labels;
    std::vector<engine::Ref<game::Checkpoint>> components;
    for (int i = 0; i < 2; ++i) {
        engine::SceneNode& gate = Node("Gate" + std::to_string(i), {}, &route.Node());
        engine::SceneNode& ui = Node("UI", {}, &gate);
        engine::TextLabel& label = Node("Label", {}, &ui).AddComponent<engine::TextLabel>();
        game::Checkpoint& checkpoint = gate.AddComponent<game::Checkpoint>();
        SetField(checkpoint, "_priceText", engine::Ref<engine::TextLabel>(label));
        components.emplace_back(checkpoint);
        // The node that is hidden and shown is the label's parent, not the label itself.
        labels.push_back(&ui);
    }
    SetField(route, "_checkpoints", components);
    route.InitLevel();
    for (engine::SceneNode* ui : labels) {
        EXPECT_FALSE(ui->ActiveSelf());
    }
    route.InitCheckpoints();
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_TRUE(labels[i]->ActiveSelf());
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(components[i]->PriceText()->Text().rfind("+$", 0), 0u)
            << components[i]->PriceText()->Text();
    }
}

}  // namespace
