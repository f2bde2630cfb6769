// Authored animation files: a controller file driving an Animator end to end, clips shared
// across files, and clear messages for bad data.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animation_components.h"
#include "engine/animation/animation_event_receiver.h"
#include "engine/animation/animation_library.h"
#include "engine/data/component_registry.h"
#include "engine/data/scene_loader.h"
#include "engine/data/template_library.h"
#include "tests/engine/animation/animator_fixture.h"

namespace {

using engine::Animator;
using engine::SceneNode;

constexpr std::string_view ARM_FILE = R"({
  "clips": [
    {"name": "Idle", "loop": true,
     "tracks": [{"property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}]}]},
    {"name": "Lift", "length": 1,
     "tracks": [{"path": "Hand", "property": "euler",
                 "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]}],
     "events": [{"time": 0.5, "operation": "ShowPart", "string": "door", "float": 1.5,
                 "int": 3}]}
  ],
  "controller": {
    "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Load", "type": "int",
                                                       "default": 2}],
    "defaultState": "Idle",
    "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Lift", "clip": "Lift", "speed": 2},
               {"name": "Truck", "clip": "animations/truck.json#TruckLift"}],
    "transitions": [{"from": "Idle", "to": "Lift", "conditions": [{"parameter": "Go"}]},
                    {"from": "any", "to": "Truck",
                     "conditions": [{"parameter": "Load", "mode": "greater", "threshold": 5}]}]
  }
})";

constexpr std::string_view TRUCK_FILE = R"({
  "clips": [{"name": "TruckLift", "length": 1,
             "tracks": [{"property": "scale", "interpolation": "constant",
                         "keys": [{"time": 0, "value": [2, 2, 2]}]}]}]
})";

class Shower : public engine::Component, public engine::AnimationEventReceiver {
public:
    bool OnAnimationEvent(std::string_view name, const engine::AnimationEventArgs& args) override {
        seen = std::string(name) + ":" + args.stringValue + ":" + std::to_string(args.floatValue) +
               ":" + std::to_string(args.intValue);
        return true;
    }
    std::string seen;
};

class AnimationLibraryTest : public fixtures::AnimatorFixture {
protected:
    // An animator on a new "arm" node (with a "Hand" child) reading `path` when it wakes.
    Animator& ArmWith(std::string path) {
        SceneNode& arm = scene.CreateNode("arm");
        scene.CreateNode("Hand", &arm);
        arm.SetActive(false);
        auto& animator = arm.AddComponent<Animator>();
        animator.SetControllerPath(std::move(path));
        arm.SetActive(true);
        return animator;
    }
};

TEST_F(AnimationLibraryTest, AuthoredControllerDrivesTheAnimator) {
    WriteAsset("animations/arm.json", ARM_FILE);
    WriteAsset("animations/truck.json", TRUCK_FILE);
    Animator& animator = ArmWith("animations/arm.json");
    auto& shower = animator.Node().AddComponent<Shower>();
    ASSERT_NE(animator.Controller(), nullptr) << (logLines.empty() ? "" : logLines.front());
    EXPECT_EQ(animator.GetInteger(Animator::StringToHash("Load")), 2);
    Step(0.1f);
    EXPECT_TRUE(animator.CurrentStateInfo().IsName("Idle"));

    animator.SetTrigger(Animator::StringToHash("Go"));
    Step(0.1f);
    Step(0.125f);  // at speed 2: a quarter of the clip
    SceneNode& hand = *animator.Node().Find("Hand");
    EXPECT_NEAR(hand.LocalEulerAngles().y, 22.5f, 0.01f);
    EXPECT_TRUE(shower.seen.empty());
    Step(0.125f);
    EXPECT_EQ(shower.seen, "ShowPart:door:1.500000:3");

    animator.SetInteger(Animator::StringToHash("Load"), 6);
    Step(0.1f);
    EXPECT_TRUE(animator.CurrentStateInfo().IsName("Truck")) << "clip from another file";
    fixtures::ExpectNear(animator.Node().LocalScale(), {2, 2, 2}, 0.0f);
    Steps(2, 0.25f);
    EXPECT_NEAR(animator.CurrentStateInfo().normalizedTime, 0.5f, 1e-5f)
        << "an \"any state\" transition does not restart the state it leads to";
    EXPECT_EQ(animators.Library().LoadedCount(), 2u);
}

TEST_F(AnimationLibraryTest, AnimatorLoadsThroughTheSceneLoader) {
    WriteAsset("animations/arm.json", ARM_FILE);
    WriteAsset("animations/truck.json", TRUCK_FILE);
    WriteAsset("scenes/arm.json", R"({"objects": [{"name": "arm", "children": [{"name": "Hand"}],
        "components": [{"type": "Animator", "fields": {"controller": "animations/arm.json",
                                                        "speed": 0.5}}]}]})");
    engine::ComponentRegistry registry;
    engine::RegisterAnimationComponents(registry);
    engine::TemplateLibrary templates(assets.Path(), registry);
    engine::SceneLoader loader(registry, templates);
    const engine::LoadResult result = loader.LoadScene(assets.Path() / "scenes/arm.json", scene);
    ASSERT_TRUE(result.ok) << result.error;
    auto* animator = scene.FindFirst<Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->Controller(), nullptr);
    animator->Play("Lift");
    Step(0.5f);  // speed 2 * 0.5: a quarter of the clip
    EXPECT_NEAR(animator->CurrentStateInfo().normalizedTime, 0.5f, 1e-5f);
}

struct BadFileCase {
    const char* what;
    std::string_view text;
    std::string_view expected;  // part of the message after "animations/bad.json: "
};

TEST_F(AnimationLibraryTest, BadDataNamesFilePathAndFault) {
    const BadFileCase cases[] = {
        {"not JSON", "{\"clips\": [", "not valid JSON"},
        {"misspelt key", R"({"clip": []})", "/clip: unknown key"},
        {"clip without a name", R"({"clips": [{"length": 1}]})", "/clips/0/name: missing"},
        {"unknown property",
         R"({"clips": [{"name": "A", "tracks": [{"property": "colour", "keys": []}]}]})",
         "/clips/0/tracks/0/property: unknown value \"colour\""},
        {"quaternion with three numbers",
         R"({"clips": [{"name": "A", "tracks": [{"property": "rotation",
             "keys": [{"time": 0, "value": [0, 0, 0]}]}]}]})",
         "/clips/0/tracks/0/keys/0/value: expected 4 numbers"},
        {"event after the end",
         R"({"clips": [{"name": "A", "length": 1, "events": [{"time": 2, "operation": "X"}]}]})",
         "/clips/0/events/0/time: time 2"},
        {"state naming no clip",
         R"({"controller": {"states": [{"name": "S", "clip": "Missing"}]}})",
         "/controller/states/0/clip: no clip named \"Missing\""},
        {"clip in a missing file",
         R"({"controller": {"states": [{"name": "S", "clip": "animations/none.json#A"}]}})",
         "/controller/states/0/clip: animations/none.json: cannot be read"},
        {"clip of its own file through a reference",
         R"({"clips": [{"name": "A"}], "controller": {"states": [
             {"name": "S", "clip": "animations/bad.json#A"}]}})",
         "refers to its own clips"},
        {"condition mode that does not fit",
         R"({"controller": {"parameters": [{"name": "Go", "type": "trigger"}],
             "states": [{"name": "S"}], "transitions": [{"from": "any", "to": "S",
             "conditions": [{"parameter": "Go", "mode": "greater"}]}]}})",
         "/controller/transitions/0/conditions/0/mode: mode \"greater\" does not apply"},
        {"transition taken every frame",
         R"({"controller": {"states": [{"name": "S"}, {"name": "T"}],
             "transitions": [{"from": "S", "to": "T"}]}})",
         "/controller/transitions/0: a transition needs conditions or an exit time"},
        {"unknown state", R"({"controller": {"states": [{"name": "S"}], "defaultState": "Z"}})",
         "/controller/defaultState: no state named \"Z\""},
        {"duplicate parameter",
         R"({"controller": {"parameters": [{"name": "Go", "type": "trigger"},
             {"name": "Go", "type": "bool"}], "states": [{"name": "S"}]}})",
         "/controller/parameters/1/name: \"Go\" is taken"},
        {"no controller", R"({"clips": []})", "has no \"controller\""},
    };
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.what);
        animators.Library().Clear();
        WriteAsset("animations/bad.json", c.text);
        std::string error;
        EXPECT_EQ(animators.Library().GetController("animations/bad.json", error), nullptr);
        EXPECT_EQ(error.rfind("animations/bad.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST_F(AnimationLibraryTest, PathsMustStayInTheAssetsFolder) {
    for (const char* path : {"../outside.json", "/etc/passwd", "animations\\arm.json", ""}) {
        std::string error;
        EXPECT_EQ(animators.Library().GetController(path, error), nullptr) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
}

TEST_F(AnimationLibraryTest, BrokenControllerLeavesTheAnimatorStill) {
    WriteAsset("animations/broken.json", R"({"controller": {"states": []}})");
    Animator& animator = ArmWith("animations/broken.json");
    animator.Node().SetLocalPosition({1, 2, 3});
    Steps(3, 0.1f);
    EXPECT_EQ(animator.Controller(), nullptr);
    EXPECT_FALSE(animator.CurrentStateInfo().valid);
    fixtures::ExpectNear(animator.Node().LocalPosition(), {1, 2, 3}, 0.0f);
    EXPECT_TRUE(
        Logged("Animator on 'arm': animations/broken.json: /controller/states: a "
               "controller needs at least one state"));
}

}  // namespace
