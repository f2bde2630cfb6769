/*
 * Plays scripted touches into the engine's input and checks how they steer a driving truck. The
 * path runs from finger to detector value, then to the truck's path offset and the tilt of its
 * inertia node. The fixture wires up and starts the drive, so a test that changes truck or route
 * settings runs Init again, and StartDrive too if it needs a moving truck. A step of the script
 * takes effect only when a frame is run with the finger.
 */
#include "game/delivery/swipe_detector.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/scripted_finger.h"
#include "engine/math/rotation.h"
#include "tests/fixtures/allocation_counter.h"
#include "tests/game/delivery/delivery_fixture.h"

namespace {

using engine::ScriptedFinger;
using engine::Vec2;
using game::DeliveryTruck;
using game::SwipeDetector;

// A driving truck on a long straight road with a band of +-3, steered by a swipe detector that
// reads the engine's real touches.
class SwipeDetectorTest : public fixtures::DeliveryFixture {
protected:
    // Members are initialised in declaration order, so truck must stay declared before inertia,
    // which is parented to its node.
    SwipeDetectorTest()
        : route(MakeRoute({{0, 0, 0}, {100000, 0, 0}}, 3.0f)),
          truck(MakeTruck()),
          detector(Node("Swipe").AddComponent<SwipeDetector>()),
          inertia(Node("Inertia", {}, &truck.Node())) {
        fixtures::SetField(truck, "_interiaObject", engine::Ref<engine::SceneNode>(inertia));
        // With no forward speed, only steering changes the truck's place.
        fixtures::SetField(truck, "_speed", 0.0f);
        detector.Init(truck);
        truck.Init(route);
        truck.StartDrive();
    }

    void Frame(ScriptedFinger& finger) {
        // The touch is fed before the frame runs, so that same frame already sees it.
        finger.Feed(engine.GetInput(), FRAME);
        Frames(1);
    }
    void Frames(ScriptedFinger& finger, int count) {
        for (int i = 0; i < count; ++i) {
            Frame(finger);
        }
    }
    float Tilt() const {
        // The inertia node turns about its own forward axis: degrees, signed.
        const engine::Vec3 up = inertia.LocalRotation() * engine::VEC3_UP;
        // A turn by t degrees about z takes up to (-sin t, cos t), so negating x gives back t with
        // its sign.
        return glm::degrees(std::atan2(-up.x, up.y));
    }

    using fixtures::DeliveryFixture::Frames;

    game::DeliveryRoute& route;
    DeliveryTruck& truck;
    SwipeDetector& detector;
    engine::SceneNode& inertia;
};

TEST_F(SwipeDetectorTest, TheValueIsTheSidewaysPartOfTheFingersDirection) {
    struct Case {
        const char* name;
        Vec2 to;
        float value;
    };
    const Vec2 from(500, 500);
    const Case cases[] = {
        {"a few pixels right", {504, 500}, 1.0f},
        {"far right", {1000, 500}, 1.0f},
        {"left", {300, 500}, -1.0f},
        {"60 degrees from the horizontal", {550, 500 + 50 * std::sqrt(3.0f)}, 0.5f},
        {"vertical", {500, 800}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedFinger finger;
        finger.Press(from).Wait(FRAME).MoveTo(c.to, FRAME).Wait(3 * FRAME).Release();
        Frame(finger);
        EXPECT_EQ(detector.Horizontal(), 0.0f) << "the frame a touch begins";
        Frames(finger, 2);
        EXPECT_NEAR(detector.Horizontal(), c.value, 1e-5f);
        Frames(finger, 2);
        EXPECT_NEAR(detector.Horizontal(), c.value, 1e-5f) << "a resting finger keeps its value";
        while (!finger.IsFinished()) {
            Frame(finger);
        }
        Frame(finger);
        EXPECT_EQ(detector.Horizontal(), 0.0f) << "lifted";
        // The cases share one detector; these frames without a touch separate one press from the
        // next.
        Frames(finger, 2);
    }
}

TEST_F(SwipeDetectorTest, AHeldSwipeMovesTheLineAtSixUnitsASecondUpToTheBandsEdge) {
    ScriptedFinger finger;
    finger.Press({500, 500}).MoveTo({600, 500}, FRAME).Wait(10.0f).Release();
    Frames(finger, 2);  // down, then moved right
    // Read after the move frame, which may already have steered, so only the next 15 frames are
    // measured.
    const float start = truck.CurrentPathOffset();
    Frames(finger, 15);
    // Right lowers the offset.
    EXPECT_NEAR(truck.CurrentPathOffset() - start, -6.0f * 15 * FRAME, 1e-4f);
    // At 60 frames a second this is 6 more units on top of 1.5, well past the edge at 3.
    Frames(finger, 60);
    EXPECT_EQ(truck.CurrentPathOffset(), -3.0f) << "held at the edge of the band";
    // The target follows the offset at once, along the level's forward axis.
    EXPECT_NEAR(truck.TargetPosition().z, -3.0f, 1e-4f);
}

TEST_F(SwipeDetectorTest, AFingerLeftOfWhereItBeganKeepsPushingLeftWhileMovingBack) {
    ScriptedFinger finger;
    // The way back takes 15 frames and stops one pixel short of the start, so the direction from
    // the press point stays left throughout. The line moves about 0.1 a frame, too little to reach
    // the band's edge and stop the strict growth checked below.
    finger.Press({500, 500}).MoveTo({300, 500}, FRAME).MoveTo({499, 500}, 0.25f).Release();
    Frames(finger, 2);
    float previous = truck.CurrentPathOffset();
    for (int i = 0; i < 10; ++i) {
        Frame(finger);
        EXPECT_LT(detector.Horizontal(), 0.0f);
        EXPECT_GT(truck.CurrentPathOffset(), previous);
        previous = truck.CurrentPathOffset();
    }
    while (!finger.IsFinished()) {
        Frame(finger);
    }
    // Lets the release take effect before the resting offset is read.
    Frames(finger, 3);
    const float held = truck.CurrentPathOffset();
    Frames(finger, 10);
    EXPECT_EQ(truck.CurrentPathOffset(), held) << "without a finger the line holds";
}

TEST_F(SwipeDetectorTest, TheInertiaNodeTiltsWithTheSwipeAndLevelsAfterTheLift) {
    ScriptedFinger finger;
    finger.Press({500, 500}).MoveTo({900, 500}, FRAME).Wait(3.0f).Release();
    Frames(finger, 2);
    // Steer power 1: the node turns one degree per second towards 10 degrees per full swipe.
    Frames(finger, 120);
    // The tolerance is about three frames of turning, at 1/60 degree each.
    EXPECT_NEAR(Tilt(), 2.0f, 0.05f);
    while (!finger.IsFinished()) {
        Frame(finger);
    }
    EXPECT_NEAR(Tilt(), 3.0f, 0.1f);
    // Levelling 3 degrees at one degree a second takes three seconds; the fourth is spare.
    Frames(finger, 60 * 4);
    EXPECT_NEAR(Tilt(), 0.0f, 1e-3f) << "back to level";
}

TEST_F(SwipeDetectorTest, TouchesDoNothingWhileTheTruckDoesNotDrive) {
    // A second Init without StartDrive leaves the truck standing.
    truck.Init(route);
    ScriptedFinger finger;
    finger.Press({500, 500}).MoveTo({900, 500}, FRAME).Wait(1.0f).Release();
    // The finger is still down after 30 frames, so the zeros below don't come from a lift.
    Frames(finger, 30);
    EXPECT_EQ(detector.Horizontal(), 0.0f);
    EXPECT_EQ(truck.CurrentPathOffset(), 0.0f);
}

TEST_F(SwipeDetectorTest, SteeringADrivingTruckAllocatesNothingOnceUnderWay) {
    fixtures::SetField(truck, "_speed", 35.0f);
    fixtures::SetField(route, "_smoothPath", true);
    ScriptedFinger finger;
    // The second move crosses the press point halfway, so steering runs both ways within the
    // count.
    finger.Press({500, 500}).MoveTo({900, 500}, 1.0f).MoveTo({100, 500}, 1.0f).Release().Wait(1.0f);
    truck.Init(route);
    truck.StartDrive();
    // Warm-up frames keep the allocations of starting a drive out of the count.
    Frames(finger, 10);
    const fixtures::AllocationCounter counter;
    while (!finger.IsFinished()) {
        Frame(finger);
    }
    Frames(finger, 30);
    EXPECT_EQ(counter.Allocations(), 0u);
    // A truck that had stopped would make the zero count meaningless.
    EXPECT_TRUE(truck.IsDriving());
}

}  // namespace
