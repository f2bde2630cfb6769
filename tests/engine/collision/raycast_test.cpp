// Ray casts against the world's colliders and tap delivery to the nearest object.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/collision/collision_world.h"
#include "engine/core/work_owner.h"
#include "engine/math/rotation.h"
#include "tests/engine/collision/collision_fixture.h"
#include "tests/fixtures/expect_vec.h"

namespace {

using engine::CollisionWorld;
using engine::Ray;
using engine::RaycastHit;
using engine::SceneNode;
using engine::TriggerHits;
using engine::Vec3;
using fixtures::TapProbe;

// Builds small scenes of colliders and checks which one a ray reports and which listeners a tap
// reaches. The shared ray starts at the origin and points along +z, so a collider's z position
// gives its order along the ray. Ray cases call Raycast on the fixture's world and read the hit it
// fills in, while tap cases call DispatchTap and then look at counters or calls recorded by
// probes. A tap goes to the listeners on the nearest collider's node, then to ancestors that opted
// in, and must survive handlers that destroy objects on the way.
constexpr float FAR = std::numeric_limits<float>::infinity();
const Ray FORWARD{{0, 0, 0}, {0, 0, 1}};
// Finger id and screen position. Tests using this value do not look at either; the one that does
// passes its own touch.
const engine::TapTouch FINGER{0, {540, 960}};

class RaycastTest : public fixtures::CollisionFixture {};

TEST_F(RaycastTest, LayerMaskSelectsWhatCanBeHit) {
    // Along +z: layer 0 at 5, layer 7 at 10, layer 3 at 15.
    Box(Node("floor", {0, 0, 5}, 0));
    Box(Node("station", {0, 0, 10}, 7));
    Box(Node("wall", {0, 0, 15}, 3));
    struct Case {
        int mask;
        const char* expected;  // null: no hit
    };
    // With the bits for layers 3 and 7 both set, the boxes at 10 and 15 are candidates and the
    // nearer one wins. Dropping bit 7 lets the ray pass through the station to the wall.
    const Case cases[] = {
        {CollisionWorld::ALL_LAYERS, "floor"},
        {1 << 7, "station"},
        {(1 << 3) | (1 << 7), "station"},
        {1 << 3, "wall"},
        {1 << 5, nullptr},
        {0, nullptr},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = world.Raycast(FORWARD, FAR, c.mask, hit);
        // Has to stop the test on a mismatch: an unexpected hit in a case with a null name would
        // otherwise compare the node's name with a null pointer below.
        ASSERT_EQ(found, c.expected != nullptr) << "mask " << c.mask;
        if (found) {
            EXPECT_EQ(hit.node->Name(), c.expected) << "mask " << c.mask;
        }
    }
}

TEST_F(RaycastTest, LayersOutsideTheMaskRangeAreNeverHit) {
    // Layer 40 has no bit in a 32-bit int mask, so even the mask for all layers cannot select it.
    Box(Node("odd", {0, 0, 5}, 40));
    RaycastHit hit;
    EXPECT_FALSE(world.Raycast(FORWARD, FAR, CollisionWorld::ALL_LAYERS, hit));
}

TEST_F(RaycastTest, NearestHitWinsWhateverTheRegistrationOrder) {
    // The sphere's front is at 9 - 1 = 8 and the next box's face at 6 - 1 = 5, so the collider
    // registered second must win over the first.
    Sphere(Node("far sphere", {0, 0, 9}), 1.0f);
    auto& nearBox = Box(Node("near box", {0, 0, 6}), {2, 2, 2});
    Box(Node("farthest", {0, 0, 20}));
    // At about 2.5 units this is closer to the origin than any other collider, so it would win if
    // hits behind the start of the ray counted.
    Box(Node("behind", {0, 0, -3}));
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(FORWARD, FAR, CollisionWorld::ALL_LAYERS, hit));
    EXPECT_EQ(hit.collider.Get(), &nearBox);
    EXPECT_EQ(hit.node->Name(), "near box");
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    // The point is the origin plus 5 units along +z, and the normal faces back towards the ray.
    fixtures::ExpectNear(hit.point, {0, 0, 5}, 1e-4f, "point");
    fixtures::ExpectNear(hit.normal, {0, 0, -1}, 1e-4f, "normal");

    // The box now spans x 2 to 4, clear of a ray at x 0. The next cast must use the node's
    // position as it is now, because nothing else runs in between to refresh it.
    nearBox.Node().SetPosition({3, 0, 6});  // moved out of the way, no fixed step in between
    ASSERT_TRUE(world.Raycast(FORWARD, FAR, CollisionWorld::ALL_LAYERS, hit));
    EXPECT_EQ(hit.node->Name(), "far sphere");
    EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);

    // The sphere's front at 8 lies just past the limit of 7.5, and the moved box is still off the
    // ray.
    EXPECT_FALSE(world.Raycast(FORWARD, 7.5f, CollisionWorld::ALL_LAYERS, hit))
        << "beyond the distance limit";
}

TEST_F(RaycastTest, UnnormalisedDirectionsMeasureWorldDistance) {
    Box(Node("crate", {0, 0, 5}));
    RaycastHit hit;
    // The unit box's face is at 5 - 0.5 = 4.5. Measured in multiples of the direction, whose
    // length is 10, the result would be 0.45 instead.
    ASSERT_TRUE(world.Raycast({{0, 0, 0}, {0, 0, 10}}, FAR, CollisionWorld::ALL_LAYERS, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    // A zero direction points nowhere and cannot be normalised, so it has to come back as a miss.
    EXPECT_FALSE(world.Raycast({{0, 0, 0}, {0, 0, 0}}, FAR, CollisionWorld::ALL_LAYERS, hit));
}

TEST_F(RaycastTest, TriggersAreHitUnlessIgnoredAndNeverFromInside) {
    // The camera stands inside a big trigger zone; a small trigger and a solid box lie ahead.
    Box(Node("zone", {0, 0, 0}), {50, 50, 50}, true);
    // Its front is at 4 - 0.5 = 3.5, ahead of the machine's face at 7.5, so a cast that counts
    // triggers stops here first.
    Sphere(Node("pickup", {0, 0, 4}), 0.5f, true);
    Box(Node("machine", {0, 0, 8}));
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(FORWARD, FAR, CollisionWorld::ALL_LAYERS, hit));
    EXPECT_EQ(hit.node->Name(), "pickup");
    // Ignoring triggers takes out both the zone and the pickup, which leaves the solid box.
    ASSERT_TRUE(world.Raycast(FORWARD, FAR, CollisionWorld::ALL_LAYERS, hit, TriggerHits::Ignore));
    EXPECT_EQ(hit.node->Name(), "machine");
}

TEST_F(RaycastTest, DisabledCollidersAreNotHit) {
    auto& front = Box(Node("front", {0, 0, 3}));
    Box(Node("back", {0, 0, 6}));
    front.SetEnabled(false);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast(FORWARD, FAR, CollisionWorld::ALL_LAYERS, hit));
    EXPECT_EQ(hit.node->Name(), "back");
    // The node is switched off before the collider is switched on again, so enabling a collider on
    // an inactive node must not make it hittable.
    front.Node().SetActive(false);
    front.SetEnabled(true);
    ASSERT_TRUE(world.Raycast(FORWARD, FAR, CollisionWorld::ALL_LAYERS, hit));
    EXPECT_EQ(hit.node->Name(), "back") << "enabled, but on an inactive node";
}

// Adds a helper for objects that can both be hit by a ray and record the taps they receive.
class TapTest : public fixtures::CollisionFixture {
protected:
    // Returns the probe rather than the node, since the tests read its counters; the node stays
    // reachable through the probe, for example to add more listeners to it.
    TapProbe& Tappable(const char* name, Vec3 position, int layer = 0) {
        SceneNode& node = Node(name, position, layer);
        Box(node);
        return node.AddComponent<TapProbe>();
    }
};

TEST_F(TapTest, OnlyTheNearestObjectsListenersAreTold) {
    TapProbe& nearFirst = Tappable("near", {0, 0, 3});
    TapProbe& nearSecond = nearFirst.Node().AddComponent<TapProbe>();
    TapProbe& nearDisabled = nearFirst.Node().AddComponent<TapProbe>();
    nearDisabled.SetEnabled(false);
    TapProbe& behind = Tappable("behind", {0, 0, 6});
    // As near in z as the first object but 5 units to the side, so the ray misses it.
    TapProbe& aside = Tappable("aside", {5, 0, 3});

    EXPECT_TRUE(world.DispatchTap(FORWARD, FINGER, CollisionWorld::ALL_LAYERS));
    EXPECT_EQ(nearFirst.taps, 1);
    EXPECT_EQ(nearSecond.taps, 1);
    EXPECT_EQ(nearDisabled.taps, 0);
    EXPECT_EQ(behind.taps, 0);
    EXPECT_EQ(aside.taps, 0);
}

TEST_F(TapTest, MaskedOutObjectsLetTheTapThrough) {
    TapProbe& ui = Tappable("decor", {0, 0, 3}, 2);
    TapProbe& station = Tappable("station", {0, 0, 6}, 7);
    // Layer 2 is not in the mask, so the nearer box neither receives the tap nor blocks it.
    EXPECT_TRUE(world.DispatchTap(FORWARD, FINGER, 1 << 7));
    EXPECT_EQ(ui.taps, 0);
    EXPECT_EQ(station.taps, 1);
}

TEST_F(TapTest, HitWithoutListenersStillCountsAndMissesReportFalse) {
    Box(Node("plain", {0, 0, 3}));
    TapProbe& behind = Tappable("behind", {0, 0, 6});
    // The result says whether a collider was hit, not whether anyone listened.
    EXPECT_TRUE(world.DispatchTap(FORWARD, FINGER, CollisionWorld::ALL_LAYERS));
    EXPECT_EQ(behind.taps, 0) << "the nearest object blocks the tap";
    EXPECT_FALSE(world.DispatchTap({{0, 0, 0}, {0, 0, -1}}, FINGER, CollisionWorld::ALL_LAYERS));
}

TEST_F(TapTest, ListenerDestroyingItsNodeStopsTheRest) {
    TapProbe& first = Tappable("crate", {0, 0, 3});
    TapProbe& second = first.Node().AddComponent<TapProbe>();
    // Kept outside the probe because the second probe is destroyed together with its node, so its
    // own counter could not be read afterwards.
    int secondTaps = 0;
    second.onTapped = [&secondTaps](const engine::TapHit&) { ++secondTaps; };
    // Destroys the node while this very handler is running. Delivery must then stop without
    // touching the second listener, which went with it.
    first.onTapped = [this, &first](const engine::TapHit&) {
        scene.DestroyImmediate(first.Node());
    };
    EXPECT_TRUE(world.DispatchTap(FORWARD, FINGER, CollisionWorld::ALL_LAYERS));
    EXPECT_EQ(secondTaps, 0);
    // The box left the world together with its node, so the same tap now finds nothing.
    EXPECT_EQ(world.ColliderCount(), 0u);
    EXPECT_FALSE(world.DispatchTap(FORWARD, FINGER, CollisionWorld::ALL_LAYERS));
}

TEST_F(TapTest, ListenersLearnWhereWhatAndByWhichFingerTheTapHit) {
    SceneNode& crate = Node("crate", {0, 0, 3});
    Box(crate, {2, 2, 2});
    auto& lid = Sphere(crate, 0.5f);
    lid.SetCenter({0, 0, -1.2f});  // sticks out towards the camera, so the ray enters it first
    TapProbe& probe = crate.AddComponent<TapProbe>();
    const engine::TapTouch touch{3, {120, 450}};
    ASSERT_TRUE(world.DispatchTap(FORWARD, touch, CollisionWorld::ALL_LAYERS));
    ASSERT_EQ(probe.taps, 1);
    EXPECT_EQ(probe.lastHit.collider.Get(), &lid);
    // The lid's centre is at 3 - 1.2 = 1.8 and its front at 1.8 - 0.5 = 1.3, ahead of the box's
    // face at 3 - 1 = 2.
    fixtures::ExpectNear(probe.lastHit.point, {0, 0, 1.3f}, 1e-4f, "point");
    fixtures::ExpectNear(probe.lastHit.normal, {0, 0, -1}, 1e-4f, "normal");
    EXPECT_EQ(probe.lastHit.touch.fingerId, 3);
    EXPECT_EQ(probe.lastHit.touch.screenPosition, engine::Vec2(120, 450));
}

// station (hears children) > arm (does not) > part (the collider): the part's own listener,
// then the ancestors that opted in, nearest first.
TEST_F(TapTest, AncestorsThatHearTheirChildrenAreToldNearestFirst) {
    SceneNode& line = Node("line", {0, 0, 0});
    SceneNode& station = scene.CreateNode("station", &line);
    SceneNode& arm = scene.CreateNode("arm", &station);
    SceneNode& part = scene.CreateNode("part", &arm);
    part.SetPosition({0, 0, 3});
    Box(part);
    std::vector<std::string> told;
    // Adds a probe that writes its label into the shared list when told, so the list shows both
    // who heard the tap and in what order.
    auto listen = [&told](SceneNode& node, const char* name, bool hearsChildren) -> TapProbe& {
        TapProbe& probe = node.AddComponent<TapProbe>();
        probe.hearsChildren = hearsChildren;
        probe.onTapped = [&told, name](const engine::TapHit&) { told.push_back(name); };
        return probe;
    };
    listen(line, "line", true);
    // The station carries listeners with different settings, which shows that hearing children is
    // decided for each listener and not for the node as a whole.
    listen(station, "station deaf", false);
    listen(station, "station", true);
    listen(arm, "arm deaf", false);
    // The hit node's own listener is told without opting in; the flag matters only for ancestors.
    listen(part, "part", false);
    TapProbe& disabled = listen(station, "station disabled", true);
    disabled.SetEnabled(false);

    ASSERT_TRUE(world.DispatchTap(FORWARD, FINGER, CollisionWorld::ALL_LAYERS));
    EXPECT_EQ(told, (std::vector<std::string>{"part", "station", "line"}));
    EXPECT_EQ(line.GetComponent<TapProbe>()->lastHit.collider->Node().Name(), "part")
        << "an ancestor learns which descendant was hit";
}

TEST_F(TapTest, ListenersDestroyedByAnEarlierOneAreSkippedAndTheRestStillHear) {
    SceneNode& line = Node("line", {0, 0, 0});
    SceneNode& station = scene.CreateNode("station", &line);
    SceneNode& part = scene.CreateNode("part", &station);
    part.SetPosition({0, 0, 3});
    Box(part);
    TapProbe& lineProbe = line.AddComponent<TapProbe>();
    lineProbe.hearsChildren = true;
    TapProbe& stationProbe = station.AddComponent<TapProbe>();
    stationProbe.hearsChildren = true;
    // Starts true so that the check below fails if the station's handler never runs.
    bool colliderAliveForStation = true;
    stationProbe.onTapped = [&](const engine::TapHit& hit) {
        colliderAliveForStation = hit.collider.IsAlive();
        // Destroys only the line's probe, not its node, before its turn comes.
        scene.DestroyImmediate(lineProbe);
    };
    // The part pops itself at once; the station still hears of the tap.
    part.AddComponent<TapProbe>().onTapped = [this, &part](const engine::TapHit&) {
        // The station must still be reached although the node where the delivery started is gone.
        scene.DestroyImmediate(part);
    };
    ASSERT_TRUE(world.DispatchTap(FORWARD, FINGER, CollisionWorld::ALL_LAYERS));
    EXPECT_EQ(stationProbe.taps, 1);
    EXPECT_FALSE(colliderAliveForStation) << "the destroyed collider reads as absent";
    EXPECT_EQ(station.GetComponent<TapProbe>(), &stationProbe);
    EXPECT_EQ(line.GetComponent<TapProbe>(), nullptr) << "destroyed before its turn, not called";
}

TEST_F(TapTest, HandlersRunAsTheirListenersWork) {
    SceneNode& station = Node("station", {0, 0, 0});
    SceneNode& part = scene.CreateNode("part", &station);
    part.SetPosition({0, 0, 3});
    Box(part);
    TapProbe& own = part.AddComponent<TapProbe>();
    TapProbe& ancestor = station.AddComponent<TapProbe>();
    ancestor.hearsChildren = true;
    std::vector<engine::ObjectId> owners;
    // Both probes share this handler, which notes whose work is running at the moment of the call.
    auto recordOwner = [&owners](const engine::TapHit&) {
        owners.push_back(engine::WorkOwner::Current());
    };
    own.onTapped = recordOwner;
    ancestor.onTapped = recordOwner;
    ASSERT_TRUE(world.DispatchTap(FORWARD, FINGER, CollisionWorld::ALL_LAYERS));
    // The current owner changes from one listener to the next within a single tap.
    EXPECT_EQ(owners, (std::vector<engine::ObjectId>{own.Id(), ancestor.Id()}));
    EXPECT_EQ(engine::WorkOwner::Current(), engine::ObjectId{}) << "no owner after the tap";
}

}  // namespace
