// Trigger overlap reports: once per overlap start, to both sides, and safe against callbacks that
// change the scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/collision/collision_world.h"
#include "engine/core/work_owner.h"
#include "engine/math/rotation.h"
#include "tests/engine/collision/collision_fixture.h"

namespace {

using engine::SceneNode;
using engine::Vec3;
using fixtures::TriggerProbe;
using testing::ElementsAre;
using testing::IsEmpty;

// Places trigger and solid colliders, runs DetectTriggers by hand and checks who is told about
// which overlap. Tests move nodes first and step the detection afterwards; the world remembers
// overlapping pairs between steps, so only a pair that is new gets reported. Probes record the
// other collider's node name in one list and the collider on their own side in another, and their
// onEntered hook lets a test change the scene in the middle of a report. The pair and collider
// counts show whether disabled, destroyed or moved objects leave anything behind.
class TriggerTest : public fixtures::CollisionFixture {
protected:
    // A trigger box "zone" at the origin and a solid sphere "car" far to its right, each with a
    // probe.
    void MakeZoneAndCar() {
        // Each call makes new nodes and overwrites the pointers, so a test may call it again once
        // it has destroyed the previous pair.
        zone = &Node("zone", {0, 0, 0});
        Box(*zone, {2, 2, 2}, true);
        zoneProbe = &zone->AddComponent<TriggerProbe>();
        car = &Node("car", {10, 0, 0});
        Sphere(*car, 0.5f);
        carProbe = &car->AddComponent<TriggerProbe>();
    }

    // Null until MakeZoneAndCar runs, and dangling once a test destroys the nodes, so they must be
    // set anew before further use.
    SceneNode* zone = nullptr;
    SceneNode* car = nullptr;
    TriggerProbe* zoneProbe = nullptr;
    TriggerProbe* carProbe = nullptr;
};

TEST_F(TriggerTest, EnterIsReportedOncePerOverlapStartToBothSides) {
    MakeZoneAndCar();
    world.DetectTriggers();
    EXPECT_THAT(zoneProbe->seen, IsEmpty());

    // The sphere's left side is at 1.2 - 0.5 = 0.7, inside the box's face at 1.
    car->SetPosition({1.2f, 0, 0});  // the sphere reaches into the box
    world.DetectTriggers();
    EXPECT_THAT(zoneProbe->seen, ElementsAre("car"));
    EXPECT_THAT(carProbe->seen, ElementsAre("zone")) << "each side is told the other collider";

    car->SetPosition({0.3f, 0.2f, 0});
    // Two steps in a row, one after a move within the zone and one without any move: neither may
    // count as a new overlap.
    world.DetectTriggers();
    world.DetectTriggers();
    EXPECT_EQ(zoneProbe->seen.size(), 1u) << "staying inside reports nothing";

    car->SetPosition({5, 0, 0});
    world.DetectTriggers();
    EXPECT_EQ(zoneProbe->seen.size(), 1u) << "leaving reports nothing";
    // Forgetting the pair on leaving is what makes the later return count as a new overlap.
    EXPECT_EQ(world.OverlapCount(), 0u);

    car->SetPosition({0, 0, 0});
    world.DetectTriggers();
    EXPECT_THAT(zoneProbe->seen, ElementsAre("car", "car")) << "re-entering reports again";
    EXPECT_THAT(carProbe->seen, ElementsAre("zone", "zone"));
}

TEST_F(TriggerTest, OnlyPairsWithATriggerReport) {
    struct Case {
        bool firstTrigger;
        bool secondTrigger;
        bool reports;
    };
    const Case cases[] = {
        {false, false, false},
        {true, false, true},
        {false, true, true},
        {true, true, true},
    };
    for (const Case& c : cases) {
        SceneNode& first = Node("first", {0, 0, 0});
        Box(first, engine::VEC3_ONE, c.firstTrigger);
        auto& firstProbe = first.AddComponent<TriggerProbe>();
        // The sphere spans x 0 to 1 and the box reaches 0.5, so the shapes overlap in every case
        // and only the trigger flags decide.
        SceneNode& second = Node("second", {0.5f, 0, 0});
        Sphere(second, 0.5f, c.secondTrigger);
        auto& secondProbe = second.AddComponent<TriggerProbe>();
        world.DetectTriggers();
        EXPECT_EQ(firstProbe.seen.size(), c.reports ? 1u : 0u)
            << "triggers " << c.firstTrigger << "/" << c.secondTrigger;
        EXPECT_EQ(secondProbe.seen.size(), c.reports ? 1u : 0u)
            << "triggers " << c.firstTrigger << "/" << c.secondTrigger;
        // Both nodes must go before the next round, whose colliders would otherwise overlap these
        // too and add reports.
        scene.DestroyImmediate(first);
        scene.DestroyImmediate(second);
    }
}

// The collider's shape follows its node's world position, rotation and scale, and its own centre.
TEST_F(TriggerTest, ShapesFollowTheNodesWorldPlacement) {
    struct Case {
        const char* name;
        Vec3 parentPosition;
        Vec3 parentEuler;
        Vec3 parentScale;
        Vec3 center;  // of the box collider, local
        Vec3 probe;   // world position of a small sphere
        bool overlaps;
    };
    // A scale of 4 turns the unit box's half width from 0.5 into 2, which takes in a probe at 1.8.
    // With scale 2 a local centre of 1 lands at 2 and the box spans 1 to 3, so it holds 2.5; an
    // unscaled offset would end at 2 and miss. Turning 90 degrees about y carries an offset of +x
    // 3 to -z 3, and 90 degrees about z lays the long side along y, so the probe at y 1.8 is
    // inside and the one at x 1.8 is not.
    const Case cases[] = {
        {"unmoved", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0.5f, 0, 0}, true},
        {"parent moved away", {5, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0.5f, 0, 0}, false},
        {"parent moved onto probe", {5, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {5.5f, 0, 0}, true},
        {"local centre offset", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {3, 0, 0}, {3.5f, 0, 0}, true},
        {"scaled up reaches", {0, 0, 0}, {0, 0, 0}, {4, 1, 1}, {0, 0, 0}, {1.8f, 0, 0}, true},
        {"unscaled does not", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1.8f, 0, 0}, false},
        {"centre offset is scaled", {0, 0, 0}, {0, 0, 0}, {2, 2, 2}, {1, 0, 0}, {2.5f, 0, 0}, true},
        {"rotated centre offset", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {3, 0, 0}, {0, 0, -3}, true},
        {"rotated long box", {0, 0, 0}, {0, 0, 90}, {4, 1, 1}, {0, 0, 0}, {0, 1.8f, 0}, true},
        {"rotated long box, old axis",
         {0, 0, 0},
         {0, 0, 90},
         {4, 1, 1},
         {0, 0, 0},
         {1.8f, 0, 0},
         false},
    };
    for (const Case& c : cases) {
        SceneNode& parent = Node("parent", c.parentPosition);
        parent.SetEulerAngles(c.parentEuler);
        parent.SetLocalScale(c.parentScale);
        // The box node has no placement of its own, so position, rotation and scale all have to
        // come down from the parent.
        SceneNode& boxNode = scene.CreateNode("box", &parent);
        Box(boxNode, {1, 1, 1}, true).SetCenter(c.center);
        auto& probe = boxNode.AddComponent<TriggerProbe>();
        SceneNode& sphere = Node("sphere", c.probe);
        // Kept small so that the position of its centre decides the outcome, not its size.
        Sphere(sphere, 0.1f);
        world.DetectTriggers();
        EXPECT_EQ(probe.seen.size(), c.overlaps ? 1u : 0u) << c.name;
        scene.DestroyImmediate(parent);
        scene.DestroyImmediate(sphere);
    }
}

TEST_F(TriggerTest, CollidersOfOneNodeDoNotReportEachOther) {
    SceneNode& node = Node("machine", {0, 0, 0});
    Box(node, engine::VEC3_ONE, true);
    // A solid sphere overlapping a trigger box at the same centre would report if the two were on
    // different nodes.
    Sphere(node, 1.0f);
    auto& probe = node.AddComponent<TriggerProbe>();
    world.DetectTriggers();
    EXPECT_THAT(probe.seen, IsEmpty());
}

TEST_F(TriggerTest, OnlyActiveEnabledListenersAreTold) {
    MakeZoneAndCar();
    // Sits on the same node as the working probe, so the only difference between the two is the
    // enabled flag.
    auto& sleeping = zone->AddComponent<TriggerProbe>();
    sleeping.SetEnabled(false);
    car->SetPosition({0, 0, 0});
    world.DetectTriggers();
    EXPECT_THAT(zoneProbe->seen, ElementsAre("car"));
    EXPECT_THAT(sleeping.seen, IsEmpty());
}

// A collider that stops taking part while overlapping drops its pair without a report, and
// coming back while still overlapping is a new enter.
TEST_F(TriggerTest, ColliderThatLeavesTheWorldDropsOutSilently) {
    struct Case {
        const char* name;
        // Plain function pointers, so the lambdas below can capture nothing and get the car as an
        // argument.
        void (*leave)(SceneNode& car);
        void (*comeBack)(SceneNode& car);  // null: gone for good
    };
    const Case cases[] = {
        {"collider disabled",
         [](SceneNode& car) { car.GetComponent<engine::Collider>()->SetEnabled(false); },
         [](SceneNode& car) { car.GetComponent<engine::Collider>()->SetEnabled(true); }},
        {"node deactivated", [](SceneNode& car) { car.SetActive(false); },
         [](SceneNode& car) { car.SetActive(true); }},
        {"collider destroyed",
         [](SceneNode& car) {
             // Without a capture the fixture's scene is out of reach, so it is fetched through the
             // node.
             car.GetScene()->DestroyImmediate(*car.GetComponent<engine::Collider>());
         },
         nullptr},
    };
    for (const Case& c : cases) {
        MakeZoneAndCar();
        car->SetPosition({0.5f, 0, 0});
        world.DetectTriggers();
        ASSERT_EQ(zoneProbe->seen.size(), 1u) << c.name;
        // Exactly one pair exists before leaving, so a count of zero afterwards shows that leaving
        // removed it.
        ASSERT_EQ(world.OverlapCount(), 1u) << c.name;

        c.leave(*car);
        // Checked before the next detection step: the pair has to go at the moment the collider
        // leaves, not when the world next looks.
        EXPECT_EQ(world.OverlapCount(), 0u) << c.name << ": no pair is left behind";
        // The collider that remains is the zone's.
        EXPECT_EQ(world.ColliderCount(), 1u) << c.name;
        world.DetectTriggers();
        EXPECT_EQ(zoneProbe->seen.size(), 1u) << c.name << ": no report";
        // A destroyed collider cannot return, so that case ends here.
        if (c.comeBack != nullptr) {
            c.comeBack(*car);
            world.DetectTriggers();
            // The car never moved, yet it is reported again because its pair was forgotten when it
            // left.
            EXPECT_EQ(zoneProbe->seen.size(), 2u) << c.name << ": back inside is a new enter";
        }
        // Clears the world for the next case, which makes its own zone and car.
        scene.DestroyImmediate(*zone);
        scene.DestroyImmediate(*car);
        EXPECT_EQ(world.ColliderCount(), 0u) << c.name;
    }
}

// Listeners that destroy, disable or move colliders from inside a report.
TEST_F(TriggerTest, CallbacksMayChangeTheScene) {
    SceneNode& zoneNode = Node("zone", {0, 0, 0});
    Box(zoneNode, {4, 4, 4}, true);
    auto& zoneFirst = zoneNode.AddComponent<TriggerProbe>();
    auto& zoneSecond = zoneNode.AddComponent<TriggerProbe>();
    std::vector<SceneNode*> cars;
    std::vector<TriggerProbe*> carProbes;
    // All three cars overlap the zone and each other from the start, but as solids they form no
    // reported pairs among themselves, so the counts below cover zone pairs only.
    for (const char* name : {"crusher", "mover", "plain"}) {
        SceneNode& car = Node(name, {0, 0, 0});
        Sphere(car, 0.5f);
        carProbes.push_back(&car.AddComponent<TriggerProbe>());
        cars.push_back(&car);
    }
    // The zone destroys the first car at once, and throws the second one far away.
    zoneFirst.onEntered = [this](engine::Collider& other) {
        if (other.Node().Name() == "crusher") {
            // Takes the car away in the middle of its own report, so neither the zone's second
            // listener nor the car's probe may be told after this.
            scene.DestroyImmediate(other.Node());
        } else if (other.Node().Name() == "mover") {
            // The overlap was already found in this step, so the report goes on to the remaining
            // listeners and the pair stays until the next step measures again.
            other.Node().SetPosition({100, 0, 0});
        }
    };
    world.DetectTriggers();
    EXPECT_THAT(zoneFirst.seen, ElementsAre("crusher", "mover", "plain"));
    EXPECT_THAT(zoneSecond.seen, ElementsAre("mover", "plain"))
        << "the destroyed car's report ends with the first listener";
    // The first entry of this list now points to a destroyed probe, so only the other two may be
    // read.
    EXPECT_THAT(carProbes[1]->seen, ElementsAre("zone")) << "moving keeps this report";
    EXPECT_THAT(carProbes[2]->seen, ElementsAre("zone"));
    EXPECT_EQ(world.OverlapCount(), 2u) << "the destroyed car's pair is gone";

    world.DetectTriggers();
    EXPECT_EQ(world.OverlapCount(), 1u) << "the moved car has left";
    // Back inside after a step that saw it outside, so the mover is reported once more, while the
    // plain car, which never left, stays silent. The zone's handler throws the mover out again,
    // but the second listener still hears of it.
    cars[1]->SetPosition({0, 0, 0});
    world.DetectTriggers();
    EXPECT_THAT(zoneSecond.seen, ElementsAre("mover", "plain", "mover"));
}

TEST_F(TriggerTest, ListenerDestroyingItsOwnNodeEndsItsReports) {
    SceneNode& crate = Node("crate", {0, 0, 0});
    Sphere(crate, 0.5f, true);
    auto& first = crate.AddComponent<TriggerProbe>();
    auto& second = crate.AddComponent<TriggerProbe>();
    // The handler destroys the node that owns it, along with the second listener and the collider
    // whose report is being delivered.
    first.onEntered = [this, &crate](engine::Collider&) { scene.DestroyImmediate(crate); };
    std::vector<TriggerProbe*> others;
    for (const char* name : {"a", "b"}) {
        // Both boxes overlap the crate, so two pairs start in one step. The crate dies during the
        // first report, and the second must then be dropped as well.
        SceneNode& other = Node(name, {0.2f, 0, 0});
        Box(other);
        others.push_back(&other.AddComponent<TriggerProbe>());
    }
    world.DetectTriggers();  // must not touch the destroyed crate or its listeners
    EXPECT_EQ(others[0]->seen.size() + others[1]->seen.size(), 0u)
        << "the crate left before the other side was told";
    EXPECT_EQ(world.OverlapCount(), 0u);
    // The two boxes are what is left.
    EXPECT_EQ(world.ColliderCount(), 2u);
    (void)second;
}

TEST_F(TriggerTest, ListenerDisablingTheOtherColliderEndsThatReport) {
    MakeZoneAndCar();
    // Disabling takes the car out of the world between the two halves of the report: the zone has
    // been told, the car's own probe no longer is, and the pair goes at once.
    zoneProbe->onEntered = [](engine::Collider& other) { other.SetEnabled(false); };
    car->SetPosition({0, 0, 0});
    world.DetectTriggers();
    EXPECT_THAT(zoneProbe->seen, ElementsAre("car"));
    EXPECT_THAT(carProbe->seen, IsEmpty());
    EXPECT_EQ(world.OverlapCount(), 0u);
}

TEST_F(TriggerTest, CollidersOutliveTheirWorld) {
    auto own = std::make_unique<engine::CollisionWorld>();
    // Has to come before the box is made, because a collider joins the world that is current at
    // that time. The check on the box's world below confirms it joined this one and not the
    // fixture's.
    own->MakeCurrent();
    SceneNode& node = Node("lonely", {0, 0, 0});
    auto& box = Box(node, engine::VEC3_ONE, true);
    EXPECT_EQ(box.World(), own.get());
    // The world goes first, so it must clear both the current world and the link held by its
    // collider, or the box would keep a dangling pointer.
    own.reset();
    EXPECT_EQ(engine::CollisionWorld::Current(), nullptr);
    EXPECT_EQ(box.World(), nullptr);
    box.SetEnabled(false);  // no world to leave
    box.SetEnabled(true);   // no world to join: logged, nothing else
    EXPECT_EQ(box.World(), nullptr);
    // Destroying a collider that belongs to no world has to work too.
    scene.DestroyImmediate(node);
}

// A machine with two colliders: whichever one the car touches is the contact's own collider.
TEST_F(TriggerTest, ContactNamesTheListenersOwnColliderAndTheOther) {
    SceneNode& machine = Node("machine", {0, 0, 0});
    auto& intake = Box(machine, engine::VEC3_ONE, true);
    intake.SetCenter({-3, 0, 0});
    auto& outlet = Sphere(machine, 0.5f, true);
    outlet.SetCenter({3, 0, 0});
    auto& machineProbe = machine.AddComponent<TriggerProbe>();
    // Starts 10 units above, clear of both machine colliders, which sit 3 units to the left and
    // right.
    SceneNode& car = Node("car", {0, 10, 0});
    auto& body = Sphere(car, 0.5f);
    auto& carProbe = car.AddComponent<TriggerProbe>();
    struct Case {
        Vec3 carAt;
        const engine::Collider* touched;
    };
    const Case cases[] = {{{-3, 0, 0}, &intake}, {{3, 0, 0}, &outlet}};
    for (const Case& c : cases) {
        car.SetPosition(c.carAt);
        world.DetectTriggers();
        // Must hold before the first entry is read below.
        ASSERT_EQ(machineProbe.own.size(), 1u);
        EXPECT_EQ(machineProbe.own[0], c.touched);
        EXPECT_THAT(carProbe.own, ElementsAre(&body));
        // Steps out and runs the detection so that no pair is left, then empties the lists, which
        // lets the next case expect exactly one entry again.
        car.SetPosition({0, 10, 0});
        world.DetectTriggers();
        machineProbe.own.clear();
        carProbe.own.clear();
    }
}

// truck (hears children) > bed (does not) > crate (the collider) drives into a zone.
TEST_F(TriggerTest, AncestorsThatHearTheirChildrenAreToldNearestFirst) {
    SceneNode& truck = Node("truck", {10, 0, 0});
    SceneNode& bed = scene.CreateNode("bed", &truck);
    SceneNode& crate = scene.CreateNode("crate", &bed);
    auto& crateBox = Box(crate);
    std::vector<std::string> told;
    // The label goes into the shared list when the probe is told, so the list gives the order
    // across different nodes.
    auto listen = [&told](SceneNode& node, const char* name, bool hearsChildren) -> TriggerProbe& {
        TriggerProbe& probe = node.AddComponent<TriggerProbe>();
        probe.hearsChildren = hearsChildren;
        probe.onEntered = [&told, name](engine::Collider&) { told.push_back(name); };
        return probe;
    };
    TriggerProbe& truckProbe = listen(truck, "truck", true);
    listen(bed, "bed deaf", false);
    listen(crate, "crate", false);
    SceneNode& zone = Node("zone", {0, 0, 0});
    Box(zone, {2, 2, 2}, true);

    // Moving only the root carries the crate into the zone, since the nodes below it have no
    // offset.
    truck.SetPosition({0, 0, 0});
    world.DetectTriggers();
    EXPECT_EQ(told, (std::vector<std::string>{"crate", "truck"}));
    // The truck has no collider; as its own side it is given the crate's box, the descendant that
    // touched the zone.
    EXPECT_THAT(truckProbe.own, ElementsAre(&crateBox));
    EXPECT_THAT(truckProbe.seen, ElementsAre("zone"));
}

TEST_F(TriggerTest, AnAncestorOfBothCollidersHearsTheContactFromEachSide) {
    SceneNode& yard = Node("yard", {0, 0, 0});
    auto& yardProbe = yard.AddComponent<TriggerProbe>();
    yardProbe.hearsChildren = true;
    SceneNode& gate = scene.CreateNode("gate", &yard);
    auto& gateBox = Box(gate, engine::VEC3_ONE, true);
    SceneNode& car = scene.CreateNode("car", &yard);
    auto& carSphere = Sphere(car);
    world.DetectTriggers();
    // The report climbs from both colliders and meets the yard each time, so one overlap gives it
    // two calls with the roles swapped. The order of the two sides is left open.
    EXPECT_THAT(yardProbe.seen, testing::UnorderedElementsAre("car", "gate"));
    EXPECT_THAT(yardProbe.own, testing::UnorderedElementsAre(&gateBox, &carSphere));
}

TEST_F(TriggerTest, HandlersRunAsTheirListenersWork) {
    MakeZoneAndCar();
    std::vector<std::pair<std::string, bool>> ownerIsListener;
    // The loop variable is captured by value, so each handler compares the owner with its own
    // probe's id.
    for (TriggerProbe* probe : {zoneProbe, carProbe}) {
        probe->onEntered = [&ownerIsListener, probe](engine::Collider& other) {
            ownerIsListener.emplace_back(other.Node().Name(),
                                         engine::WorkOwner::Current() == probe->Id());
        };
    }
    car->SetPosition({0, 0, 0});
    world.DetectTriggers();
    // Each entry pairs the name of the other side with whether the handler ran as its own
    // listener; which side comes first does not matter.
    EXPECT_THAT(ownerIsListener,
                testing::UnorderedElementsAre(std::pair<std::string, bool>{"car", true},
                                              std::pair<std::string, bool>{"zone", true}));
    EXPECT_EQ(engine::WorkOwner::Current(), engine::ObjectId{});
}

}  // namespace
