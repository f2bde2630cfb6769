// The drive as it is heard: the engine starting with the drive and following it, a swipe on each
// new lean of the finger, traffic hits and checkpoint repairs while they count, and the crowd
// cheering an intact load and booing a wreck.
#include <gtest/gtest.h>

#include "engine/collision/sphere_collider.h"
#include "engine/input/scripted_finger.h"
#include "game/core/game_sounds.h"
#include "game/delivery/crowd_controller.h"
#include "game/delivery/swipe_detector.h"
#include "game/delivery/truck_engine_sound.h"
#include "tests/game/delivery/delivery_fixture.h"
#include "tests/game/sound_ear.h"

namespace {

using engine::Vec3;
using fixtures::SetField;
using game::GameSounds;
using game::TruckEngineSound;

// A truck standing on a long straight road (speed 0, so that nothing drives it into anything),
// with its engine sound.
class DeliverySoundsTest : public fixtures::DeliveryFixture {
protected:
    DeliverySoundsTest()
        : route(MakeRoute({{0, 0, 0}, {100000, 0, 0}}, 3.0f)),
          truck(MakeTruck()),
          engineSound(truck.Node().AddComponent<TruckEngineSound>()) {
        SetField(truck, "_speed", 0.0f);
        truck.Init(route);
    }
    ~DeliverySoundsTest() override { engine.GetScene().DestroyAll(); }

    // Something with a trigger volume, set beside the road until it is moved onto the truck.
    engine::SceneNode& Trigger(const char* name) {
        engine::SceneNode& node = Node(name, {0, 0, 500});
        node.AddComponent<engine::SphereCollider>().SetTrigger(true);
        return node;
    }
    void Touch(engine::SceneNode& trigger) {
        trigger.SetPosition(truck.Node().Position());
        Frames(2);
        trigger.SetPosition({0, 0, 500});
        Frames(2);
    }

    game::DeliveryRoute& route;
    game::DeliveryTruck& truck;
    TruckEngineSound& engineSound;
    fixtures::SoundEar ear{engine};
};

TEST_F(DeliverySoundsTest, TheEngineStartsWithTheDriveAndStopsWithIt) {
    Frames(2);
    EXPECT_FALSE(engineSound.IsRunning());
    EXPECT_EQ(ear.Plays(GameSounds::TRUCK_START), 0u);

    truck.StartDrive();
    Frames(1);
    EXPECT_TRUE(engineSound.IsRunning());
    EXPECT_EQ(ear.Plays(GameSounds::TRUCK_START), 1u);
    EXPECT_EQ(ear.Plays(GameSounds::ENGINE), 1u);
    RunFor(2.0f);
    EXPECT_EQ(ear.Plays(GameSounds::TRUCK_START), 1u) << "one start per drive";
    ear.Loudness();
    RunFor(0.5f);
    EXPECT_GT(ear.Loudness(), 0.05f) << "the loop goes on after the starter";

    // A new route stops the drive, and with it the engine.
    truck.Init(route);
    Frames(1);
    EXPECT_FALSE(engineSound.IsRunning());
    RunFor(1.0f);
    EXPECT_EQ(ear.audio.GetMixer().ActiveVoices(), 0);

    // Hiding the truck mid-drive silences it too.
    truck.StartDrive();
    Frames(1);
    EXPECT_EQ(ear.Plays(GameSounds::TRUCK_START), 2u);
    truck.Node().SetActive(false);
    RunFor(1.0f);
    EXPECT_FALSE(engineSound.IsRunning());
    EXPECT_EQ(ear.audio.GetMixer().ActiveVoices(), 0);
}

TEST_F(DeliverySoundsTest, TheEngineRisesWithTheThrottle) {
    struct Case {
        float throttle;
        float pitch;
        float level;
    };
    for (const Case& c :
         {Case{0.0f, TruckEngineSound::IDLE_PITCH, TruckEngineSound::IDLE_LEVEL},
          Case{1.0f, TruckEngineSound::FULL_PITCH, TruckEngineSound::FULL_LEVEL},
          Case{0.5f, 1.075f, 0.725f},
          Case{2.0f, TruckEngineSound::FULL_PITCH, TruckEngineSound::FULL_LEVEL},
          Case{-1.0f, TruckEngineSound::IDLE_PITCH, TruckEngineSound::IDLE_LEVEL}}) {
        EXPECT_FLOAT_EQ(TruckEngineSound::PitchFor(c.throttle), c.pitch) << c.throttle;
        EXPECT_FLOAT_EQ(TruckEngineSound::LevelFor(c.throttle), c.level) << c.throttle;
    }
    EXPECT_GT(TruckEngineSound::FULL_PITCH, TruckEngineSound::IDLE_PITCH);
}

TEST_F(DeliverySoundsTest, HitsAndRepairsAreHeardWhileTheyCount) {
    engine::SceneNode& traffic = Trigger("Traffic");
    traffic.AddComponent<game::TrafficCar>();
    engine::SceneNode& gate = Trigger("Gate");
    SetField(gate.AddComponent<game::Checkpoint>(), "_value", 0.1f);

    Touch(traffic);
    EXPECT_EQ(ear.Plays(GameSounds::HIT), 0u) << "a truck that does not drive takes no hit";
    truck.StartDrive();
    Touch(traffic);
    Touch(gate);
    EXPECT_EQ(ear.Plays(GameSounds::HIT), 1u);
    EXPECT_EQ(ear.Plays(GameSounds::REPAIR), 1u);

    truck.SetIsImmuneToDamage(true);
    Touch(traffic);
    Touch(gate);
    EXPECT_EQ(ear.Plays(GameSounds::HIT), 1u);
    EXPECT_EQ(ear.Plays(GameSounds::REPAIR), 1u);
}

TEST_F(DeliverySoundsTest, ASwipeIsHeardOnEachNewLeanOfTheFinger) {
    game::SwipeDetector& detector = Node("Swipe").AddComponent<game::SwipeDetector>();
    detector.Init(truck);
    truck.StartDrive();
    engine::ScriptedFinger finger;
    // Right, held, back across where it began to the left, lifted; then upwards only.
    finger.Press({500, 500})
        .MoveTo({600, 500}, 0.1f)
        .Wait(0.3f)
        .MoveTo({300, 500}, 0.2f)
        .Release()
        .Wait(0.1f)
        .Press({500, 500})
        .MoveTo({510, 800}, 0.2f)
        .Release();
    while (!finger.IsFinished()) {
        finger.Feed(engine.GetInput(), FRAME);
        Frames(1);
    }
    Frames(2);
    EXPECT_EQ(ear.Plays(GameSounds::SWIPE), 2u);
}

TEST_F(DeliverySoundsTest, TheCrowdCheersAnIntactLoadAndBoosAWreck) {
    engine::SceneNode& crowdNode = Node("Crowd", {0, 0, 500});
    AddBox(crowdNode, {4, 10, 4}, true);
    game::CrowdController& crowd = crowdNode.AddComponent<game::CrowdController>();
    struct Case {
        float damage;
        uint32_t cheers;
        uint32_t boos;
    };
    for (const Case& c : {Case{0.5f, 1, 0}, Case{1.0f, 1, 1}}) {
        SCOPED_TRACE(c.damage);
        truck.Init(route);
        truck.StartDrive();
        truck.DamageTruck(c.damage);
        crowd.ResetCrowd();
        Touch(crowdNode);
        EXPECT_EQ(ear.Plays(GameSounds::CHEER), c.cheers);
        EXPECT_EQ(ear.Plays(GameSounds::BOO), c.boos);
    }
}

}  // namespace
