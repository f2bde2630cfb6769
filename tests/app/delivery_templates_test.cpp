// The authored templates of the delivery side, loaded as the game loads them: what the routes,
// the truck, the traffic, the citizens and the effects must hold for the delivery to play out.
// World layout: every route starts at the truck's spawn point (30, 0, 0), converges on a common
// final stretch from (560, 0, 0) to its last waypoint at (760, 0, 0), passes the roadside crowd
// (x = 600..640) and meets its finish volume across the road at x = 700.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/asset_name_checks.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_library.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_system.h"
#include "engine/collision/box_collider.h"
#include "engine/collision/collider.h"
#include "engine/data/template_library.h"
#include "engine/effects/particle_effect.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_holder.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/engine_components.h"
#include "engine/scene/scene_node.h"
#include "engine/tween/tween_animation.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text_label.h"
#include "game/core/game_components.h"
#include "game/delivery/chaikin_curve.h"
#include "game/delivery/checkpoint.h"
#include "game/delivery/citizen.h"
#include "game/delivery/delivery_route.h"
#include "game/delivery/delivery_truck.h"
#include "game/delivery/traffic_car.h"
#include "game/factory/car.h"
#include "game/ui/billboard.h"
#include "game/ui/delivery_truck_ui.h"
#include "game/util/dollarbills_effect.h"
#include "game/util/emoji_effect.h"
#include "game/util/serialized_dictionary.h"
#include "game/util/smoke_explosion.h"

namespace {

using engine::Ref;
using engine::SceneNode;
using engine::Vec3;

// The tests load prototypes from the template library and inspect them without running a frame, so
// they judge authored data and not behaviour. Private fields are reached through each component's
// own VisitFields, by name and exact type. One fixture owns the engine; those for levels, the
// truck, citizens and effects build on it, and most of them run once per template file. Helpers
// that return a value record a failure and hand back a fallback, so the tests assert sizes and
// pointers before they index or follow them. The coordinates below are shared by all levels.
constexpr float SPAWN_X = 30.0f;
constexpr float FINAL_STRETCH_X = 560.0f;
constexpr float LAST_WAYPOINT_X = 760.0f;
constexpr float CROWD_MIN_X = 600.0f;
constexpr float CROWD_MAX_X = 640.0f;
constexpr float FINISH_X = 700.0f;
constexpr int LAYER_DELIVERY_TRUCK = 7;
constexpr int LAYER_TRAFFIC_CAR = 8;
// How long a pooled effect may take to stop by itself, seconds.
constexpr float EFFECT_MAX_SECONDS = 2.0f;

// Reads one authored field of a component through its VisitFields, as the loader filled it.
template <class T>
struct FieldGrab {
    // The name is compared with the one VisitFields passes, so it must be spelled exactly as in
    // the component, odd spellings included.
    std::string_view name;
    T value{};
    // Tells a field that holds a default value from one that was never met.
    bool found = false;

    template <class U>
    void operator()(std::string_view field, U& fieldValue) {
        // VisitFields calls this with fields of many types, and the assignment must compile only
        // for T. A field with the right name but another type is therefore passed over and ends up
        // as not found.
        if constexpr (std::is_same_v<U, T>) {
            if (field == name) {
                value = fieldValue;
                found = true;
            }
        }
    }
};

// Returns a copy of the field. If the name or the type does not match, the test is marked failed
// and a default value comes back, so callers still check for empty lists and null references.
template <class T, class C>
T Field(C& component, std::string_view name) {
    FieldGrab<T> grab{name};
    component.VisitFields(grab);
    EXPECT_TRUE(grab.found) << "no field " << name;
    return grab.value;
}

using Nodes = std::vector<Ref<SceneNode>>;

// Null references are reported and skipped, so the result can be shorter than the list and later
// indices shift. Tests that index into it assert its size first.
std::vector<Vec3> Positions(const Nodes& nodes) {
    std::vector<Vec3> positions;
    for (const Ref<SceneNode>& node : nodes) {
        EXPECT_TRUE(node) << "a path names a node that does not exist";
        if (node) {
            positions.push_back(node->Position());
        }
    }
    return positions;
}

// z of the route's control polygon at x (the routes run along +x).
float RouteZAt(const std::vector<Vec3>& route, float x) {
    // The first segment that spans x is interpolated: from (100, z 0) to (200, z 40), x = 150
    // gives t = 0.5 and z = 20. A segment without any extent in x is skipped, which also avoids
    // dividing by zero.
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        if (route[i].x <= x && x <= route[i + 1].x && route[i + 1].x > route[i].x) {
            const float t = (x - route[i].x) / (route[i + 1].x - route[i].x);
            return route[i].z + (route[i + 1].z - route[i].z) * t;
        }
    }
    // An x outside the route, before its start as well as past its end, gets the last point's z.
    // The route must therefore hold at least one point.
    return route.back().z;
}

// GoogleTest constructs the fixture anew for each test, so no test sees templates or state loaded
// by another.
class DeliveryTemplatesTest : public ::testing::Test {
protected:
    // Both sets of component types must be registered before the first Load, since the templates
    // name components from the engine and from the game.
    DeliveryTemplatesTest() {
        engine::RegisterEngineComponents(engine.Registry());
        game::RegisterGameComponents(engine.Registry());
        app::AssetNameChecks::Install(engine, CARFACTORY_ASSETS_DIR);
        engine.Materials().LoadFolder();
    }

    // Returns the library's prototype itself, not an instance in a scene, so tests must treat it
    // as read only.
    const SceneNode& Load(std::string_view path) {
        std::string error;
        const SceneNode* prototype = engine.Templates().Get(path, error);
        if (prototype == nullptr) {
            ADD_FAILURE() << error;
            // A fatal assertion cannot leave a function that returns a reference, so the caller
            // gets an empty node that outlives the call. Component lookups on it find nothing.
            static const SceneNode empty("missing");
            return empty;
        }
        return *prototype;
    }

    // Fetches the controller through the engine's own animation library by the path authored on
    // the animator. The result is null after a failure, so callers assert it before use.
    std::shared_ptr<const engine::AnimatorController> Controller(const engine::Animator& animator) {
        std::string error;
        auto controller =
            engine.Animators().Library().GetController(animator.ControllerPath(), error);
        EXPECT_NE(controller, nullptr) << error;
        return controller;
    }

    engine::Engine engine{CARFACTORY_ASSETS_DIR};
};

// --- levels ---------------------------------------------------------------------------------

class LevelTemplateTest : public DeliveryTemplatesTest,
                          public ::testing::WithParamInterface<const char*> {
protected:
    // Works on the prototype named by the test parameter. The component is handed out as non-const
    // because VisitFields takes its fields by mutable reference.
    game::DeliveryRoute& Route() {
        const SceneNode& root = Load(GetParam());
        game::DeliveryRoute* route = root.GetComponent<game::DeliveryRoute>();
        if (route == nullptr) {
            ADD_FAILURE() << GetParam() << " has no DeliveryRoute on its root";
            static game::DeliveryRoute none;
            return none;
        }
        return *route;
    }
    std::vector<Vec3> Waypoints() { return Positions(Field<Nodes>(Route(), "_routeWaypoints")); }
};

// The comparisons are exact on purpose: the finish test reads the collider's centre and size as
// world coordinates, which holds only while the root is neither moved, turned nor scaled.
TEST_P(LevelTemplateTest, RootSitsAtTheOriginSoItsForwardAxisCrossesTheRoad) {
    const SceneNode& root = Route().Node();
    EXPECT_EQ(root.LocalPosition(), Vec3(0.0f));
    EXPECT_EQ(root.LocalRotation(), engine::QUAT_IDENTITY);
    EXPECT_EQ(root.LocalScale(), Vec3(1.0f));
}

TEST_P(LevelTemplateTest, RouteStartsAtTheSpawnPointAndEndsOnTheCommonFinalStretch) {
    const std::vector<Vec3> route = Waypoints();
    // The size is asserted first because the indices below count back from the end, and an
    // unsigned size would wrap around on a shorter route.
    ASSERT_GE(route.size(), 4u);
    EXPECT_EQ(route.front(), Vec3(SPAWN_X, 0.0f, 0.0f));
    EXPECT_EQ(route[route.size() - 1], Vec3(LAST_WAYPOINT_X, 0.0f, 0.0f));
    EXPECT_EQ(route[route.size() - 2], Vec3(FINAL_STRETCH_X, 0.0f, 0.0f));
    // The stretch is entered on the road's axis, so corner cutting (smoothing cuts the segments
    // next to a corner at a quarter of their length) keeps it straight from before x = 560.
    const Vec3 beforeStretch = route[route.size() - 3];
    EXPECT_EQ(beforeStretch.z, 0.0f);
    EXPECT_LT(beforeStretch.x, FINAL_STRETCH_X);
    // The last two waypoints form the final stretch and are left out; every one before them must
    // stay short of it and on the ground.
    for (size_t i = 0; i + 2 < route.size(); ++i) {
        EXPECT_LT(route[i].x, FINAL_STRETCH_X) << "waypoint " << i << " reaches the final stretch";
        EXPECT_EQ(route[i].y, 0.0f) << "waypoint " << i;
    }
}

// At twice the threshold or less, the circles in which two neighbouring waypoints count as reached
// would touch, and the truck could reach both at nearly the same place.
TEST_P(LevelTemplateTest, WaypointsLieFurtherApartThanTheTruckCountsOneReached) {
    const std::vector<Vec3> route = Waypoints();
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        EXPECT_GT(glm::distance(route[i], route[i + 1]),
                  2.0f * game::DeliveryTruck::WAYPOINTS_THRESHOLD)
            << "waypoints " << i << " and " << i + 1;
    }
}

TEST_P(LevelTemplateTest, BandAndSmoothingStayWithinTheirAuthoredRanges) {
    game::DeliveryRoute& route = Route();
    EXPECT_GE(route.MaxRouteOffset(), 3.0f);
    EXPECT_LE(route.MaxRouteOffset(), 4.0f);
    // The level is checked only where smoothing is on; on other routes its value is not looked at.
    if (Field<bool>(route, "_smoothPath")) {
        const int level = Field<int>(route, "_smoothingLevel");
        EXPECT_GE(level, 1);
        EXPECT_LE(level, 3);
    }
}

TEST_P(LevelTemplateTest, FinishIsATriggerAcrossTheRoadAfterTheCrowdAndBeforeTheLastWaypoint) {
    game::DeliveryRoute& route = Route();
    const engine::BoxCollider* finish = route.Node().GetComponent<engine::BoxCollider>();
    ASSERT_NE(finish, nullptr) << "no finish volume on the route's root";
    EXPECT_TRUE(finish->IsTrigger());
    // The box is given by centre and full size, so half the size on either side yields the
    // corners. They serve as world coordinates because the root sits at the origin.
    const Vec3 low = finish->Center() - finish->Size() * 0.5f;
    const Vec3 high = finish->Center() + finish->Size() * 0.5f;
    EXPECT_LE(low.x, FINISH_X);
    EXPECT_GE(high.x, FINISH_X);
    EXPECT_GT(low.x, CROWD_MAX_X) << "the truck must pass the crowd before it finishes";
    // The truck heads for the last waypoint until it is within the threshold, then for the first
    // one again: the finish must stop it well before that (its slowing down included).
    EXPECT_LT(high.x, LAST_WAYPOINT_X - 4.0f * game::DeliveryTruck::WAYPOINTS_THRESHOLD);
    // The volume must cover the whole band the truck may steer in, with 2 units to spare on each
    // side: an offset of 3.5 asks for z from -5.5 to 5.5.
    const float reach = route.MaxRouteOffset() + 2.0f;
    EXPECT_LE(low.z, -reach);
    EXPECT_GE(high.z, reach);
    // The box must begin near the ground and rise to at least 3.
    EXPECT_LE(low.y, 0.5f);
    EXPECT_GE(high.y, 3.0f);
    EXPECT_LT(FINAL_STRETCH_X, CROWD_MIN_X);
}

TEST_P(LevelTemplateTest, MainRoadTrafficComesTowardsTheTruckAlongTheRoad) {
    game::DeliveryRoute& route = Route();
    const std::vector<Vec3> traffic = Positions(Field<Nodes>(route, "_trafficCarsMainRoad"));
    // Two entry nodes, then the lanes.
    ASSERT_GE(traffic.size(), 3u);
    // The route runs towards growing x, so a list whose first node has the larger x leads against
    // the truck.
    EXPECT_GT(traffic.front().x, traffic.back().x) << "traffic must be oncoming";
    const std::vector<Vec3> waypoints = Waypoints();
    size_t onRoad = 0;
    // Starts at 2 to pass over the entry nodes. The bound still counts them: of 7 nodes, 5 are
    // lanes and at least 3 of those must lie within 12 units of the route.
    for (size_t i = 2; i < traffic.size(); ++i) {
        onRoad += std::abs(traffic[i].z - RouteZAt(waypoints, traffic[i].x)) < 12.0f ? 1 : 0;
    }
    EXPECT_GE(onRoad, traffic.size() / 2) << "the lanes must follow the route";
}

TEST_P(LevelTemplateTest, CrossroadPathsCrossTheRoadAlongZInOppositeDirections) {
    game::DeliveryRoute& route = Route();
    if (!route.HasCrossroad()) {
        GTEST_SKIP() << "no crossroad on this level";
    }
    const std::vector<Vec3> right = Positions(Field<Nodes>(route, "_crossroadPathRight"));
    const std::vector<Vec3> left = Positions(Field<Nodes>(route, "_crossroadPathLeft"));
    ASSERT_GE(right.size(), 2u);
    ASSERT_GE(left.size(), 2u);
    const std::vector<Vec3> waypoints = Waypoints();
    for (const std::vector<Vec3>* path : {&right, &left}) {
        const Vec3 start = path->front();
        const Vec3 end = path->back();
        // The path may drift sideways by less than a tenth of its run: one that covers 60 in z
        // must shift by under 6 in x. The strict comparison also rejects a path that ends where it
        // starts.
        EXPECT_GT(std::abs(end.z - start.z), 10.0f * std::abs(end.x - start.x));
        const float roadZ = RouteZAt(waypoints, start.x);
        // The product is negative only if start and end lie on opposite sides of the road. A path
        // that merely touches the road's centre gives zero and fails.
        EXPECT_LT((start.z - roadZ) * (end.z - roadZ), 0.0f) << "the path must cross the road";
    }
    // The same sign trick applied to the two directions of travel: one path must run towards
    // larger z and the other towards smaller.
    EXPECT_LT((right.back().z - right.front().z) * (left.back().z - left.front().z), 0.0f);
}

TEST_P(LevelTemplateTest, TrafficTemplatesAreTrafficCarsWithTriggersAndSpinningWheels) {
    const auto templates =
        Field<std::vector<Ref<game::TrafficCar>>>(Route(), "_trafficCarsTemplates");
    // Without this an empty list would pass, since the loop would check nothing.
    ASSERT_FALSE(templates.empty());
    for (const Ref<game::TrafficCar>& car : templates) {
        ASSERT_TRUE(car);
        const SceneNode& node = car->Node();
        EXPECT_EQ(node.Layer(), LAYER_TRAFFIC_CAR) << node.Name();
        const engine::Collider* collider = node.GetComponent<engine::BoxCollider>();
        ASSERT_NE(collider, nullptr) << node.Name();
        EXPECT_TRUE(collider->IsTrigger()) << node.Name();
        // Exact comparison is fine here, as 0.25 has an exact binary form.
        EXPECT_EQ(Field<float>(*car, "_truckDamage"), 0.25f);
        const auto wheels =
            Field<std::vector<Ref<engine::TweenAnimation>>>(*car, "_wheelsAnimations");
        EXPECT_GE(wheels.size(), 4u) << node.Name();
        for (const Ref<engine::TweenAnimation>& wheel : wheels) {
            ASSERT_TRUE(wheel) << node.Name();
            // A wheel must not start to turn by itself as soon as its car appears; something has
            // to start the animation.
            EXPECT_FALSE(Field<bool>(*wheel, "autoPlay")) << wheel->Node().Name();
        }
    }
}

TEST_P(LevelTemplateTest, CheckpointsAreTriggerGatesWithPriceLabelsOfDifferentValues) {
    const auto checkpoints = Field<std::vector<Ref<game::Checkpoint>>>(Route(), "_checkpoints");
    ASSERT_GE(checkpoints.size(), 2u);
    // The set drops repeated prices, so its size at the end is the number of different ones. Two
    // gates may share a price as long as not all do.
    std::set<float> values;
    for (const Ref<game::Checkpoint>& checkpoint : checkpoints) {
        ASSERT_TRUE(checkpoint);
        const SceneNode& node = checkpoint->Node();
        EXPECT_GT(checkpoint->Value(), 0.0f) << node.Name();
        EXPECT_LE(checkpoint->Value(), 0.5f) << node.Name();
        values.insert(checkpoint->Value());
        const engine::Collider* collider = node.GetComponent<engine::BoxCollider>();
        ASSERT_NE(collider, nullptr) << node.Name();
        EXPECT_TRUE(collider->IsTrigger()) << node.Name();
        const Ref<engine::TextLabel> label = checkpoint->PriceText();
        ASSERT_TRUE(label) << node.Name();
        // The label's parent is shown and hidden as a whole: it must be the label's own UI.
        const SceneNode* ui = label->Node().Parent();
        ASSERT_NE(ui, nullptr);
        // A label placed directly under the gate would have the gate as its parent. An own canvas
        // node in between keeps the two apart.
        EXPECT_NE(ui, &node) << "hiding the label's parent would hide the gate";
        const engine::Canvas* canvas = ui->GetComponent<engine::Canvas>();
        ASSERT_NE(canvas, nullptr) << node.Name();
        EXPECT_EQ(canvas->RenderMode(), engine::CanvasRenderMode::WorldSpace);
        EXPECT_NE(ui->GetComponent<game::Billboard>(), nullptr) << node.Name();
    }
    EXPECT_GE(values.size(), 2u);
}

TEST_P(LevelTemplateTest, CheckpointsStandWhereTheTruckCanDriveThroughThemBeforeTheCrowd) {
    game::DeliveryRoute& route = Route();
    std::vector<Vec3> line = Waypoints();
    if (Field<bool>(route, "_smoothPath")) {
        // Gates are measured against the smoothed line when the level uses one, because cut
        // corners can lie well away from the authored waypoints.
        line = game::ChaikinCurve::SmoothPath(line, Field<int>(route, "_smoothingLevel"));
    }
    // The truck lags behind the line in the bends, so a gate at the band's edge there stands a
    // little beyond the band; further out it would be out of reach.
    constexpr float BEND_LAG = 2.5f;
    for (const Ref<game::Checkpoint>& checkpoint :
         Field<std::vector<Ref<game::Checkpoint>>>(route, "_checkpoints")) {
        ASSERT_TRUE(checkpoint);
        const Vec3 gate = checkpoint->Node().Position();
        EXPECT_GT(gate.x, SPAWN_X) << checkpoint->Node().Name();
        // Past the crowd the truck can no longer be repaired.
        EXPECT_LT(gate.x, CROWD_MIN_X) << checkpoint->Node().Name();
        // With an offset of 3.5 a gate may stand up to 6 units from the line, measured along z at
        // the gate's own x and not as the shortest distance.
        EXPECT_LE(std::abs(gate.z - RouteZAt(line, gate.x)), route.MaxRouteOffset() + BEND_LAG)
            << checkpoint->Node().Name();
    }
}

// A new level file has to be added to this list, and to the count in the test below, or it goes
// unchecked.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelTemplateTest,
    ::testing::Values("templates/levels/level_1.json", "templates/levels/level_2.json",
                      "templates/levels/level_3.json", "templates/levels/level_4.json",
                      "templates/levels/level_5.json", "templates/levels/level_6.json"));

// The level tests each see a single file, so rules about the whole set need a loop of their own.
// It builds the file names from 1 to LEVELS.
TEST_F(DeliveryTemplatesTest, AtLeastTwoLevelsHaveACrossroadAndSomeAreSmoothedAndSomeNot) {
    int crossroads = 0;
    int smoothed = 0;
    constexpr int LEVELS = 6;
    for (int level = 1; level <= LEVELS; ++level) {
        const SceneNode& root = Load("templates/levels/level_" + std::to_string(level) + ".json");
        game::DeliveryRoute* route = root.GetComponent<game::DeliveryRoute>();
        ASSERT_NE(route, nullptr);
        crossroads += route->HasCrossroad() ? 1 : 0;
        smoothed += Field<bool>(*route, "_smoothPath") ? 1 : 0;
    }
    EXPECT_GE(crossroads, 2);
    EXPECT_GT(smoothed, 0);
    EXPECT_LT(smoothed, LEVELS);
}

// --- truck ----------------------------------------------------------------------------------

class TruckTemplateTest : public DeliveryTemplatesTest {
protected:
    // Like Route, this falls back to an empty component after recording the failure, so the caller
    // always has an object to refer to.
    game::DeliveryTruck& Truck() {
        const SceneNode& root = Load("templates/delivery_truck.json");
        game::DeliveryTruck* truck = root.GetComponent<game::DeliveryTruck>();
        if (truck == nullptr) {
            ADD_FAILURE() << "no DeliveryTruck on the truck's root";
            static game::DeliveryTruck none;
            return none;
        }
        return *truck;
    }
};

TEST_F(TruckTemplateTest, RootCarriesTheCollidersOnTheTruckLayerAndDrivesInSimpleMode) {
    game::DeliveryTruck& truck = Truck();
    const SceneNode& root = truck.Node();
    EXPECT_EQ(root.Layer(), LAYER_DELIVERY_TRUCK);
    EXPECT_NE(root.GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_FALSE(truck.UsesPhysics());
    EXPECT_TRUE(Field<Ref<engine::Rigidbody>>(truck, "_rigidbody"));
    for (const char* wheel :
         {"_frontRightWheel", "_frontLeftWheel", "_rearRightWheel", "_rearLeftWheel"}) {
        EXPECT_TRUE(Field<Ref<engine::WheelCollider>>(truck, wheel)) << wheel;
    }
    // These strings must match the names in the truck's VisitFields letter by letter. Correcting a
    // spelling here alone would make the lookup fail.
    for (const char* model : {"_frontRightTransform", "_frontLeftTransform", "_rearRightTransfrom",
                              "_rearLeftTransform", "_interiaObject", "_ramp"}) {
        EXPECT_TRUE(Field<Ref<SceneNode>>(truck, model)) << model;
    }
}

TEST_F(TruckTemplateTest, SevenCarSpotsThreeOnTheLowerDeckFourOnTheUpper) {
    const std::vector<Vec3> spots = Positions(Field<Nodes>(Truck(), "_carSpots"));
    ASSERT_EQ(spots.size(), 7u);
    // Every lower spot is compared with every upper one, so the decks need not be level but may
    // not overlap in height.
    for (size_t lower = 0; lower < 3; ++lower) {
        for (size_t upper = 3; upper < 7; ++upper) {
            EXPECT_LT(spots[lower].y, spots[upper].y) << lower << " " << upper;
        }
    }
    // Cars load in index order: lower-deck cars drive to the front first, and upper-deck cars
    // roll from the rear spot forward past the free ones to their own.
    for (size_t i = 1; i < 7; ++i) {
        // Spot 3 is the first of the upper deck and starts again at the front, so it is not
        // compared with spot 2. Within each deck z must fall from one spot to the next.
        if (i != 3) {
            EXPECT_LT(spots[i].z, spots[i - 1].z) << "spot " << i;
        }
    }
}

TEST_F(TruckTemplateTest, RampPathsClimbFromBehindTheTruckToTheirDecks) {
    game::DeliveryTruck& truck = Truck();
    const std::vector<Vec3> spots = Positions(Field<Nodes>(truck, "_carSpots"));
    ASSERT_EQ(spots.size(), 7u);
    struct Ramp {
        const char* field;
        Vec3 firstSpot;
    };
    // Each path is paired with the spot whose height it must reach. For the upper deck that is
    // spot 6, the rearmost, because cars roll on from there.
    for (const Ramp& ramp : {Ramp{"_lowerRampPath", spots[0]}, Ramp{"_upperRampPath", spots[6]}}) {
        const std::vector<Vec3> path = Positions(Field<Nodes>(truck, ramp.field));
        ASSERT_GE(path.size(), 2u) << ramp.field;
        // The truck faces +z: its ramp is at the rear.
        EXPECT_LT(path.front().z, path.back().z) << ramp.field;
        // Spot 6 is the rearmost of the upper deck, so the path must begin behind it, and on the
        // ground.
        EXPECT_LT(path.front().z, spots[6].z) << ramp.field;
        EXPECT_FLOAT_EQ(path.front().y, 0.0f) << ramp.field;
        EXPECT_NEAR(path.back().y, ramp.firstSpot.y, 0.05f) << ramp.field;
    }
}

TEST_F(TruckTemplateTest, SoldCarsHaveAPathToTheCustomersAndAwayFromThem) {
    game::DeliveryTruck& truck = Truck();
    const std::vector<Vec3> toCustomers =
        Positions(Field<Nodes>(truck, "_carPathToCustomersQueque"));
    const std::vector<Vec3> away = Positions(Field<Nodes>(truck, "_driveAwayPath"));
    ASSERT_GE(toCustomers.size(), 2u);
    ASSERT_GE(away.size(), 2u);
    // The customer spot stands beside the truck, on the ground; the queue forms beyond it.
    EXPECT_FLOAT_EQ(toCustomers.back().y, 0.0f);
    // The absolute value allows either side of the truck; what counts is that the spot lies clear
    // of its middle.
    EXPECT_GT(std::abs(toCustomers.back().x), 2.0f);
    EXPECT_GT(glm::distance(away.back(), toCustomers.back()), 20.0f);
}

TEST_F(TruckTemplateTest, EveryDamageHolderHasFourMeshesStartingWithItsOwn) {
    using Visuals = game::SerializedDictionary<Ref<engine::MeshHolder>, game::CarVisualMeshes>;
    const Visuals visuals = Field<Visuals>(Truck(), "_visualsDict");
    ASSERT_FALSE(visuals.KeyData().empty());
    // Keys and values are parallel lists matched by index, so equal lengths are required before
    // the loop reads both with the same i.
    ASSERT_EQ(visuals.KeyData().size(), visuals.ValueData().size());
    for (size_t i = 0; i < visuals.KeyData().size(); ++i) {
        const Ref<engine::MeshHolder>& holder = visuals.KeyData()[i];
        ASSERT_TRUE(holder) << "key " << i;
        const std::vector<std::string>& meshes = visuals.ValueData()[i].meshes;
        ASSERT_EQ(meshes.size(), 4u) << holder->Node().Name();
        // The first mesh is the undamaged one. If it differed from the mesh on the holder, the
        // truck would change its look without having been hit.
        EXPECT_EQ(meshes[0], holder->MeshName()) << holder->Node().Name();
        EXPECT_EQ(std::set<std::string>(meshes.begin(), meshes.end()).size(), 4u)
            << holder->Node().Name() << " must change with the damage";
    }
}

TEST_F(TruckTemplateTest, HitSquashWaitsForAHitAndSmokeAndFireLoopUntilHidden) {
    game::DeliveryTruck& truck = Truck();
    const auto hit = Field<Ref<engine::TweenAnimation>>(truck, "_hitAnimation");
    ASSERT_TRUE(hit);
    EXPECT_FALSE(Field<bool>(*hit, "autoPlay"));
    // Restarted on every hit: the tween must stay after it has played.
    EXPECT_FALSE(Field<bool>(*hit, "autoKill"));
    for (const char* field : {"_smokeEffect", "_fireEffect"}) {
        const auto effect = Field<Ref<engine::ParticleEffect>>(truck, field);
        ASSERT_TRUE(effect) << field;
        // Looping is required so that the effect lasts for as long as it is shown, and the node
        // starts inactive so that an undamaged truck neither smokes nor burns.
        EXPECT_TRUE(effect->Settings().looping) << field;
        EXPECT_FALSE(effect->Node().ActiveSelf()) << field << " shows before any damage";
    }
}

TEST_F(TruckTemplateTest, PriceLabelIsABillboardedWorldCanvasThatOpensAndCloses) {
    const auto ui = Field<Ref<game::DeliveryTruckUI>>(Truck(), "_deliveryTruckUI");
    ASSERT_TRUE(ui);
    const SceneNode& node = ui->Node();
    const engine::Canvas* canvas = node.GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->RenderMode(), engine::CanvasRenderMode::WorldSpace);
    EXPECT_NE(node.GetComponent<game::Billboard>(), nullptr);
    EXPECT_TRUE(Field<Ref<engine::TextLabel>>(*ui, "_carsPriceText"));
    const auto animator = Field<Ref<engine::Animator>>(*ui, "_animator");
    ASSERT_TRUE(animator);
    const auto controller = Controller(*animator);
    ASSERT_NE(controller, nullptr);
    for (const char* state : {"Open", "Close"}) {
        // States are looked up by the hash of their name, and a negative index means there is
        // none.
        EXPECT_GE(controller->FindState(engine::Animator::StringToHash(state)), 0) << state;
    }
}

// --- citizens -------------------------------------------------------------------------------

class CitizenTemplateTest : public DeliveryTemplatesTest,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(CitizenTemplateTest, AnimatorAnswersEveryTriggerFromAnyStateAndWalks) {
    const SceneNode& root = Load(GetParam());
    game::Citizen* citizen = root.GetComponent<game::Citizen>();
    ASSERT_NE(citizen, nullptr);
    const auto animator = Field<Ref<engine::Animator>>(*citizen, "_animator");
    ASSERT_TRUE(animator);
    const auto controller = Controller(*animator);
    ASSERT_NE(controller, nullptr);
    std::vector<std::string_view> triggers(game::Citizen::SUCCESS_ANIMATIONS_TRIGGERS.begin(),
                                           game::Citizen::SUCCESS_ANIMATIONS_TRIGGERS.end());
    triggers.insert(triggers.end(), game::Citizen::FAIL_ANIMATIONS_TRIGGERS.begin(),
                    game::Citizen::FAIL_ANIMATIONS_TRIGGERS.end());
    triggers.push_back(game::Citizen::IDLE_TRIGGER);
    // The triggers are the citizen's own constants, so one added there is checked here without a
    // change to the test.
    for (std::string_view trigger : triggers) {
        const int parameter = controller->FindParameter(engine::Animator::StringToHash(trigger));
        ASSERT_GE(parameter, 0) << trigger;
        EXPECT_EQ(controller->Parameters()[parameter].type, engine::AnimatorParameterType::Trigger);
        bool answered = false;
        for (const engine::AnimatorTransition& transition : controller->Transitions()) {
            for (const engine::AnimatorCondition& condition : transition.conditions) {
                // One transition has to meet all three demands: it leaves from any state, this
                // trigger is among its conditions, and it may enter the state that is already
                // playing. Without the last, pulling the same trigger twice in a row would not
                // restart the reaction.
                answered |= transition.from == engine::ANY_STATE &&
                            condition.parameter == parameter && transition.canTransitionToSelf;
            }
        }
        EXPECT_TRUE(answered) << trigger << " needs a transition from any state";
    }
    const int walking =
        controller->FindParameter(engine::Animator::StringToHash(game::Citizen::IS_WALKING_PARAM));
    ASSERT_GE(walking, 0);
    // Walking is a state that lasts until it is switched off, so it needs a Bool; a trigger is
    // used up by the transition it fires.
    EXPECT_EQ(controller->Parameters()[walking].type, engine::AnimatorParameterType::Bool);
    const engine::AnimatorState& idle = controller->States()[controller->DefaultState()];
    ASSERT_NE(idle.clip, nullptr);
    EXPECT_TRUE(idle.clip->Loop()) << "the default state is the idle loop";
}

INSTANTIATE_TEST_SUITE_P(Citizens, CitizenTemplateTest,
                         ::testing::Values("templates/citizens/citizen_1.json",
                                           "templates/citizens/citizen_2.json",
                                           "templates/citizens/citizen_3.json"));

// --- pooled effects -------------------------------------------------------------------------

struct EffectCase {
    const char* path;
    // A plain function pointer lets one list of cases hold checks for different component types,
    // each an instance of Has.
    bool (*hasPooledEffect)(const SceneNode&);
};

template <class T>
bool Has(const SceneNode& node) {
    return node.GetComponent<T>() != nullptr;
}

class EffectTemplateTest : public DeliveryTemplatesTest,
                           public ::testing::WithParamInterface<EffectCase> {};

// Gathers the effects depth first, a node before its children, so the root's own effect is in the
// list too.
void CollectEffects(const SceneNode& node, std::vector<const engine::ParticleEffect*>& out) {
    if (const engine::ParticleEffect* effect = node.GetComponent<engine::ParticleEffect>()) {
        out.push_back(effect);
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        CollectEffects(node.Child(i), out);
    }
}

// When an effect of these settings has stopped by itself (emission over, last particle gone),
// seconds after Play: at the earliest or at the latest, as the particles' lifetimes fall.
float StopTime(const engine::ParticleEffectSettings& settings, bool latest) {
    // With delay 0.1, duration 0.5, lifetimes 0.8 to 1.2 and one burst at 0, the last birth is at
    // 0, so the effect stops between 0.9 and 1.3. With a steady rate the last birth moves to 0.5
    // and the latest stop to 1.8.
    float lastBirth = settings.emissionRate > 0.0f ? settings.duration : 0.0f;
    for (const engine::ParticleBurst& burst : settings.bursts) {
        lastBirth = std::max(lastBirth, burst.time);
    }
    const float lifetime = latest ? settings.startLifetimeMax : settings.startLifetimeMin;
    return settings.startDelay + std::max(settings.duration, lastBirth + lifetime);
}

TEST_P(EffectTemplateTest, PlaysOnceAndItsRootStopsLastWithinTwoSeconds) {
    const SceneNode& root = Load(GetParam().path);
    EXPECT_TRUE(GetParam().hasPooledEffect(root));
    const engine::ParticleEffect* own = root.GetComponent<engine::ParticleEffect>();
    ASSERT_NE(own, nullptr) << "the stop notice is heard on the root";
    // An effect with neither a burst nor a rate would emit nothing and still pass the time limits
    // below.
    EXPECT_TRUE(!own->Settings().bursts.empty() || own->Settings().emissionRate > 0.0f);
    EXPECT_NE(own->Settings().stopAction, engine::ParticleStopAction::Destroy)
        << "the pool keeps the instance";
    std::vector<const engine::ParticleEffect*> effects;
    CollectEffects(root, effects);
    for (const engine::ParticleEffect* effect : effects) {
        const engine::ParticleEffectSettings& settings = effect->Settings();
        EXPECT_FALSE(settings.looping) << effect->Node().Name();
        EXPECT_LE(StopTime(settings, true), EFFECT_MAX_SECONDS) << effect->Node().Name();
        // The root is not compared with itself, since its latest stop normally lies after its
        // earliest. For the others the worst cases meet: a child that may last 1.3 seconds needs a
        // root that cannot stop before 1.3.
        if (effect != own) {
            // The pool takes the whole effect back when the root has stopped.
            EXPECT_LE(StopTime(settings, true), StopTime(own->Settings(), false))
                << effect->Node().Name() << " may outlive the root";
        }
    }
}

// Each case pairs a file with the component its root must carry, so a template listed with the
// wrong type fails at the first check.
INSTANTIATE_TEST_SUITE_P(
    Effects, EffectTemplateTest,
    ::testing::Values(EffectCase{"templates/effects/emoji_happy.json", Has<game::EmojiEffect>},
                      EffectCase{"templates/effects/emoji_love.json", Has<game::EmojiEffect>},
                      EffectCase{"templates/effects/emoji_angry.json", Has<game::EmojiEffect>},
                      EffectCase{"templates/effects/emoji_sad.json", Has<game::EmojiEffect>},
                      EffectCase{"templates/effects/dollarbills.json",
                                 Has<game::DollarbillsEffect>},
                      EffectCase{"templates/effects/smoke.json", Has<game::SmokeExplosion>},
                      EffectCase{"templates/effects/smoke_flat.json", Has<game::SmokeExplosion>}));

}  // namespace
