// A component written the way game components are meant to be written on this engine: a tap
// starts a routine that fires an animator trigger by name, waits for the clip to end, tweens a
// part onto its place, waits for the tween, and raises an event. No link to set by hand, no hash
// kept, no null chain: the work belongs to the component, and copies never share it.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/animation/animator.h"
#include "engine/camera/camera.h"
#include "engine/collision/box_collider.h"
#include "engine/collision/tap_listener.h"
#include "engine/core/event.h"
#include "engine/input/screen.h"
#include "engine/input/scripted_finger.h"
#include "engine/runtime/engine_components.h"
#include "engine/tween/tween_wait.h"
#include "engine/tween/tweens.h"
#include "tests/fixtures/engine_fixture.h"
#include "tests/fixtures/expect_vec.h"
#include "tests/fixtures/temp_folder.h"

namespace {

using namespace engine;

class Workbench : public Component, public TapListener {
public:
    static constexpr std::string_view TYPE_NAME = "Workbench";

    Ref<Animator> arm;
    Ref<SceneNode> part;
    Ref<SceneNode> place;
    Event<int> OnPartPlaced;
    int placed = 0;

    void OnTapped(const TapHit&) override {
        if (!IsRunning(_work)) {
            _work = StartRoutine(Work());
        }
    }
    bool IsWorking() const { return IsRunning(_work); }

private:
    Routine Work() {
        arm->SetTrigger("Work");
        co_await WaitUntil{[this] { return arm->CurrentStateInfo().IsName("Work"); }};
        co_await WaitUntil{[this] { return !arm->CurrentStateInfo().IsName("Work"); }};
        co_await WaitForTween(Tweens::Move(part, place->Position(), 0.5f));
        OnPartPlaced.Raise(++placed);
    }

    RoutineHandle _work;
};

// An arm whose "Work" trigger plays a one-second clip, then goes back to idling.
constexpr const char* ARM_ANIMATIONS = R"({
  "clips": [{"name": "Idle", "loop": true, "length": 1},
            {"name": "Work", "length": 1,
             "tracks": [{"path": "", "property": "euler",
                         "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]}]}],
  "controller": {"parameters": [{"name": "Work", "type": "trigger"}],
                 "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Work", "clip": "Work"}],
                 "transitions": [{"from": "Idle", "to": "Work", "conditions": [{"parameter": "Work"}]},
                                 {"from": "Work", "to": "Idle", "exitTime": 1}]}})";

class StraightLineComponentTest : public ::testing::Test {
protected:
    static fixtures::TempFolder& Assets() {
        static fixtures::TempFolder folder;
        std::filesystem::create_directories(folder.Path() / "animations");
        std::ofstream(folder.Path() / "animations" / "arm.json") << ARM_ANIMATIONS;
        return folder;
    }

    StraightLineComponentTest() : world(Assets().Path()) {
        RegisterEngineComponents(world.engine.Registry());
        SceneNode& camera = world.scene.CreateNode("Main Camera");
        camera.SetTag("MainCamera");
        camera.SetPosition({0, 0, -10});
        camera.AddComponent<Camera>();

        SceneNode& benchNode = world.scene.CreateNode("Bench");
        benchNode.AddComponent<BoxCollider>().SetSize({2, 2, 2});
        SceneNode& armNode = world.scene.CreateNode("Arm", &benchNode);
        Animator& animator = armNode.AddComponent<Animator>();
        animator.SetControllerPath("animations/arm.json");
        // The part is not the bench's child: only ownership ties the part's tween to the bench.
        SceneNode& partNode = world.scene.CreateNode("Part");
        SceneNode& placeNode = world.scene.CreateNode("Place");
        placeNode.SetPosition({4, 1, 0});

        bench = &benchNode.AddComponent<Workbench>();
        bench->arm = animator;
        bench->part = partNode;
        bench->place = placeNode;
        bench->OnPartPlaced.Subscribe([this](int count) { events.push_back(count); });
        world.Step(2);
    }

    // A finger down and up over the bench, in the middle of the screen.
    void TapBench() {
        ScriptedFinger finger(1);
        finger.Tap(Vec2(Screen::Width() * 0.5f, Screen::Height() * 0.5f));
        finger.Feed(world.input, 0.0f);
        world.Step();
    }

    fixtures::EngineFixture world;
    Workbench* bench = nullptr;
    std::vector<int> events;
};

TEST_F(StraightLineComponentTest, ATapRunsTheWholeFlowInOrder) {
    TapBench();
    EXPECT_TRUE(bench->IsWorking());
    world.StepSeconds(0.9f);
    EXPECT_TRUE(events.empty()) << "the part moves only after the arm's clip has ended";
    fixtures::ExpectNear(bench->part->Position(), Vec3(0.0f));

    world.StepSeconds(0.3f);
    EXPECT_TRUE(events.empty()) << "the part is on its way";
    world.StepSeconds(0.6f);
    EXPECT_EQ(events, std::vector<int>{1});
    fixtures::ExpectNear(bench->part->Position(), Vec3(4, 1, 0));
    EXPECT_FALSE(bench->IsWorking());

    TapBench();
    world.StepSeconds(2.0f);
    EXPECT_EQ(events, (std::vector<int>{1, 2})) << "a second tap works the same way";
}

TEST_F(StraightLineComponentTest, DestroyingTheBenchMidTweenRunsNothingMore) {
    TapBench();
    world.StepSeconds(1.2f);  // the clip has ended; the part is moving
    Ref<SceneNode> part = bench->part;
    world.scene.Destroy(bench->Node());
    world.Step();
    const Vec3 whereItStopped = part->Position();
    world.StepSeconds(1.0f);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(world.tweens.ActiveCount(), 0u) << "the bench's tween went with it";
    fixtures::ExpectNear(part->Position(), whereItStopped);
}

TEST_F(StraightLineComponentTest, ACopyMadeMidFlowSharesNoneOfTheOriginalsWork) {
    TapBench();
    world.StepSeconds(0.5f);
    SceneNode& copyNode = world.scene.Instantiate(bench->Node());
    Workbench* copy = copyNode.GetComponent<Workbench>();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsWorking()) << "the copy's routine handle starts empty";
    EXPECT_TRUE(bench->IsWorking());
    world.scene.Destroy(copyNode);
    world.StepSeconds(1.5f);
    EXPECT_EQ(events, std::vector<int>{1})
        << "the original finishes its work after the copy is gone";
}

}  // namespace
